#pragma once

#include "host/Host.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace voltisk {

// The measurement rules. Each walk has its own rule on which directories it enters; none
// reports an error: what cannot be listed contributes nothing.

// Adds to `findTotal` the sizes of everything in the tree, entering only directories whose
// attribute word is exactly 16 or 8208 (plain, or plain and not content-indexed). The start
// itself may be a link. The caller sets the total to 0 before and reads it after.
void Find(Host& host, std::string_view path, int64_t& findTotal);

// Size of a tree entering every directory whose name does not begin with ".", links included.
int64_t GetDirSize(Host& host, std::string path, bool recursive);

// Files directly in the folder, hidden and system ones included.
int32_t CountFilesInFolder(Host& host, std::string path);

// Files matching `mask` (without case) in the tree; hidden, system and volume-label
// directories are not entered, links are.
int32_t CountMatchingFiles(Host& host, std::string_view path, std::string_view mask);

// Subdirectories directly in the folder that are neither hidden nor volume labels.
int32_t CountSubdirectories(Host& host, std::string_view path);

// True for an entry of a landscapes folder that is a landscape directory (and for what
// CountSubdirectories counts).
bool isVisibleSubdirectory(const DirEntry& entry);

// "2.79 GB", "1 KB", "1024": units of 1024, up to two decimals. French units for "FR".
std::string FormatByteSize(int64_t bytes, std::string_view uiLanguage, std::string_view decimalSeparator);
// "04 GB", "115 GB", "002 KB", "500": whole units with leading zeros.
std::string FormatByteSize2(int64_t bytes, std::string_view uiLanguage);

} // namespace voltisk
