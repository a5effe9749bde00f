#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// Case folding of UTF-8 text for comparing file, key and value names the way Windows does:
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters fold to lower case.
std::string foldCase(std::string_view utf8);
bool equalsNoCase(std::string_view a, std::string_view b);

std::string toUpperAscii(std::string_view text);

// The key by which Wine orders the entries of a directory: the name in UTF-16, upper-cased.
std::u16string upcaseKey(std::string_view utf8);

// Removes leading and trailing characters of code 32 or less.
std::string_view trimControl(std::string_view text);
std::string_view trimRightControl(std::string_view text);

bool endsWith(std::string_view text, std::string_view suffix);
bool startsWith(std::string_view text, std::string_view prefix);
bool isSeparator(char c);

// Splits "a\\b//c" into {"a","b","c"}; empty components (doubled separators) are dropped.
std::vector<std::string_view> splitPath(std::string_view path);

// The last component of a Windows path ("C:\\a\\b.txt" gives "b.txt").
std::string_view fileNamePart(std::string_view path);
// What comes before it, with its separator: "C:\\a\\" for "C:\\a\\b.txt", "C:" for "C:b.txt",
// "" for a bare name. Slashes count as separators too.
std::string folderPart(std::string_view path);
// `path` without trailing separators, a drive's root ("C:\\") kept whole.
std::string withoutTrailingSeparators(std::string path);

// The drive part of a path: "C:" for "C:\\x", "\\\\server\\share" for a network path, else
// empty; letters upper-cased.
std::string drivePart(std::string_view path);

std::string replaceAll(std::string text, std::string_view from, std::string_view to);

// UTF-8 <-> UTF-16 code units, for formats that store UTF-16. A lone surrogate travels as its
// three-byte generalised UTF-8 form, so every UTF-16 string comes back unchanged; bytes that are
// no UTF-8 at all read as Latin-1.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Little-endian packing, for the binary formats the program writes and reads (UTF-16LE texts,
// shell links, bitmaps).
void put16(std::string& out, uint32_t value); // the low 16 bits
void put32(std::string& out, uint32_t value);
void putUtf16(std::string& out, std::u16string_view units); // each unit, little-endian

// Text in Windows' Western code page (1252), the one Windows programs write their files in on
// French, English, German and most other European systems, as UTF-8: bytes 0x80 to 0x9F as
// Windows maps them, the five it leaves undefined as U+FFFD. Always valid UTF-8, one character
// per byte.
std::string windows1252ToUtf8(std::string_view bytes);
// The other way, for files written in that code page; what it cannot hold becomes '?'.
std::string utf8ToWindows1252(std::string_view utf8);
// Whether `text` is UTF-8 throughout.
bool isValidUtf8(std::string_view text);
// The character of UTF-8 text at byte `i`, moving `i` past it. A sequence that is not UTF-8 reads
// as its first byte, `i` moving by one, and sets *valid to false.
char32_t decodeUtf8(std::string_view utf8, size_t& i, bool* valid = nullptr);
// A text file's bytes as UTF-8: a UTF-8 byte order mark dropped, UTF-16 with its mark converted
// (a lone surrogate as U+FFFD), UTF-8 kept as it is, and anything else read in Windows' Western
// code page (1252). Always valid UTF-8.
std::string textFileToUtf8(std::string_view bytes);

// Text from outside the program (names, file contents) as a terminal or a report shows it
// without being driven by it: a control character but TAB, C0 or DEL, in caret form ("^[" for
// ESC, "^J" for a line break, "^?" for DEL), a C1 control in the \xHH form of its UTF-8 bytes
// ("\xC2\x9B"). Everything else is kept.
std::string visibleControls(std::string_view text);
// Whether `text` holds a character visibleControls would change.
bool hasControls(std::string_view text);
// Whether a C1 control (U+0080 to U+009F, two bytes in UTF-8) starts at byte `i` of `text`.
bool isC1Control(std::string_view text, size_t i);
// A byte as "\xHH" (upper-case digits).
std::string hexEscape(unsigned char byte);
// Bytes that are mostly UTF-8, those that are not written as "\xHH": a name from the disk made
// readable.
std::string escapedNonUtf8(std::string_view bytes);

// The length of the longest start of `bytes` that does not end inside a UTF-8 sequence: what a
// writer can pass on while the rest of a character is still to come.
size_t completeUtf8Prefix(std::string_view bytes);
// The columns a terminal gives UTF-8 text: one per character (continuation bytes take none).
size_t terminalColumns(std::string_view text);
// The byte at which character number `n` (from 0) of UTF-8 text starts; the text's size when it
// has no more than `n` characters. `text.substr(0, characterStart(text, n))` is its first `n`.
size_t characterStart(std::string_view text, size_t n);

} // namespace voltisk
