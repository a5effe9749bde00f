// The installer's hand on the user's PATH: "add DIR" puts the folder at the PATH's end, once,
// and keeps what it did under HKEY_CURRENT_USER\Software\Voltisk\Installer; "remove DIR" undoes
// exactly that, whatever the pilot added or moved since. Consoles opened afterwards see it.
#include "host/text/Text.h"
#include "tools/path-entry/PathEntry.h"

#include <windows.h>

#include <optional>
#include <string>

namespace {

using voltisk::PathEntryMemo;

// The registry's UTF-16 and the editing's UTF-8, converted as the hosts convert them: a lone
// surrogate in a pilot's PATH comes back as it was.
std::wstring wide(const std::string& text) {
    const std::u16string units = voltisk::utf8ToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

std::string utf8(const std::wstring& text) {
    return voltisk::utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

// A string value and its type; nullopt where there is none.
std::optional<std::wstring> readValue(HKEY key, const wchar_t* name, DWORD* type) {
    DWORD bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, type, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
    if (*type != REG_SZ && *type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, type, reinterpret_cast<BYTE*>(value.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.resize(bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0')
        value.pop_back();
    return value;
}

bool writeValue(HKEY key, const wchar_t* name, DWORD type, const std::wstring& value) {
    return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

constexpr const wchar_t* kMemoKey = L"Software\\Voltisk\\Installer";

// Deletes a key of the user's that holds neither values nor keys.
void deleteIfEmpty(const wchar_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD keys = 1, values = 1;
    const bool empty = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values,
                                        nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                       keys == 0 && values == 0;
    RegCloseKey(key);
    if (empty) RegDeleteKeyW(HKEY_CURRENT_USER, path);
}

int run(const std::wstring& verb, const std::wstring& folder) {
    HKEY environment = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &environment, nullptr) != ERROR_SUCCESS)
        return 1;
    // the memo's key is made at the installation; at the removal it is only read, as the
    // installer has taken its own values away by then
    const bool adding = verb == L"add";
    HKEY memoKey = nullptr;
    const LSTATUS opened =
        adding ? RegCreateKeyExW(HKEY_CURRENT_USER, kMemoKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                 &memoKey, nullptr)
               : RegOpenKeyExW(HKEY_CURRENT_USER, kMemoKey, 0, KEY_READ | KEY_WRITE, &memoKey);
    if (opened != ERROR_SUCCESS) memoKey = nullptr;
    if (adding && !memoKey) {
        RegCloseKey(environment);
        return 1;
    }
    DWORD type = REG_EXPAND_SZ;
    const std::optional<std::wstring> read = readValue(environment, L"Path", &type);
    std::optional<std::string> path;
    if (read) path = utf8(*read);
    bool ok = true;
    std::optional<std::string> result;
    if (adding) {
        const voltisk::PathEdit edit = voltisk::addPathEntry(path, utf8(folder));
        result = edit.path;
        ok =
            writeValue(memoKey, L"PathEntry", REG_SZ, wide(edit.memo.entry)) &&
            writeValue(memoKey, L"PathShape", REG_SZ, wide(std::string(voltisk::shapeName(edit.memo.shape))));
    } else {
        DWORD memoType = REG_SZ;
        const auto entry = memoKey ? readValue(memoKey, L"PathEntry", &memoType) : std::nullopt;
        const auto shapeText = memoKey ? readValue(memoKey, L"PathShape", &memoType) : std::nullopt;
        const auto shape = shapeText ? voltisk::shapeNamed(utf8(*shapeText)) : std::nullopt;
        // without what the installation kept, the folder is taken out as an entry at the end
        PathEntryMemo memo{entry ? utf8(*entry) : utf8(folder),
                           shape.value_or(PathEntryMemo::Shape::Appended)};
        result = voltisk::removePathEntry(path, memo);
        if (memoKey) {
            RegDeleteValueW(memoKey, L"PathEntry");
            RegDeleteValueW(memoKey, L"PathShape");
            RegCloseKey(memoKey);
            memoKey = nullptr;
            // the keys go with the memo when nothing else is left in them
            deleteIfEmpty(kMemoKey);
            deleteIfEmpty(L"Software\\Voltisk");
        }
    }
    if (result != path) {
        if (result)
            ok = writeValue(environment, L"Path", type, wide(*result)) && ok;
        else
            ok = RegDeleteValueW(environment, L"Path") == ERROR_SUCCESS && ok;
    }
    if (memoKey) RegCloseKey(memoKey);
    RegCloseKey(environment);
    // the consoles the desktop opens from now on read the new PATH
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 1000, &answer);
    return ok ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || (std::wstring(argv[1]) != L"add" && std::wstring(argv[1]) != L"remove")) return 2;
    return run(argv[1], argv[2]);
}
