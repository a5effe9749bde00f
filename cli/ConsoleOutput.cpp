/*
 * Puts a buffer under std::cout and std::cerr that gathers UTF-8 bytes and writes them to the
 * console as UTF-16. Text waits in m_pending until a line break, a flush or the buffer's
 * destruction calls sync. Streams that lead to a file or a pipe keep their own buffer and their
 * bytes unchanged.
 */
#include "cli/ConsoleOutput.h"

#include "host/text/Text.h"

#include <windows.h>

#include <iostream>

namespace voltisk {

StreamKind streamKind(void* handle) {
    DWORD mode = 0;
    const HANDLE h = static_cast<HANDLE>(handle);
    // A character device need not be a console (NUL is one too), so GetConsoleMode has to succeed
    // as well.
    return h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode)
               ? StreamKind::Console
               : StreamKind::FileOrPipe;
}

// No put area is ever set, so each single character put into the stream arrives here.
ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
    if (c != traits_type::eof()) m_pending += static_cast<char>(c);
    if (c == '\n') sync();
    return traits_type::not_eof(c);
}

std::streamsize ConsoleBuffer::xsputn(const char* s, std::streamsize n) {
    m_pending.append(s, static_cast<size_t>(n));
    if (m_pending.find('\n') != std::string::npos) sync();
    return n;
}

int ConsoleBuffer::sync() {
    // Only whole characters are sent: of "é" (C3 A9) with just C3 arrived, that byte stays
    // pending.
    const size_t whole = completeUtf8Prefix(m_pending);
    if (whole == 0) return 0;
    const std::u16string text = utf8ToUtf16(std::string_view(m_pending).substr(0, whole));
    m_pending.erase(0, whole);
    const wchar_t* at = reinterpret_cast<const wchar_t*>(text.data());
    DWORD left = static_cast<DWORD>(text.size());
    // WriteConsoleW may take fewer units than asked, so the rest is offered again; taking none
    // counts as failure, or the loop would not end.
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(static_cast<HANDLE>(m_console), at, left, &written, nullptr) || written == 0)
            return -1;
        at += written;
        left -= written;
    }
    return 0;
}

void useConsoleForStandardStreams() {
    // Static, because the streams keep only a pointer to the buffer after this function returns.
    static ConsoleBuffer out(GetStdHandle(STD_OUTPUT_HANDLE)), err(GetStdHandle(STD_ERROR_HANDLE));
    if (streamKind(GetStdHandle(STD_OUTPUT_HANDLE)) == StreamKind::Console) std::cout.rdbuf(&out);
    if (streamKind(GetStdHandle(STD_ERROR_HANDLE)) == StreamKind::Console) std::cerr.rdbuf(&err);
}

} // namespace voltisk
