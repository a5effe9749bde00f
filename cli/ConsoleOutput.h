#pragma once

// Windows only: the companion's standard streams on a console. A console shows UTF-16 text
// written with WriteConsoleW; the UTF-8 bytes that suit a file or a pipe would be read in the
// console's code page ("Lef├¿vre").

#include <streambuf>
#include <string>

namespace voltisk {

enum class StreamKind { Console, FileOrPipe };
// What the handle (a HANDLE) leads to.
StreamKind streamKind(void* handle);

// Writes the UTF-8 text put into it to a console as UTF-16. A character cut between two
// writes is held until its last byte has come.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(void* console) : m_console(console) {}
    ~ConsoleBuffer() override { sync(); }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    void* m_console;
    std::string m_pending;
};

// Sets std::cout and std::cerr to write through a ConsoleBuffer where they are consoles.
void useConsoleForStandardStreams();

} // namespace voltisk
