/*
 * Writes dates and times as text from Windows picture strings, and picks the settings that supply
 * those pictures. formatPicture does the interpreting; formatDateTime calls it once for the date
 * and, unless it is midnight, again for the time. formatDayMonthYear goes round the pictures and
 * takes only the separator from the settings. No state is kept between calls.
 */
#include "host/Regional.h"

#include "host/text/Text.h"

#include <cstdio>

namespace voltisk {

namespace {
std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
} // namespace

std::string formatPicture(const DateTime& when, std::string_view picture, const RegionalSettings& settings) {
    std::string out;
    size_t i = 0;
    while (i < picture.size()) {
        char c = picture[i];
        // Quoted text is copied without its quotes. With no closing quote it runs to the end of
        // the picture; i then lands one past the size, and the loop still ends.
        if (c == '\'') {
            size_t end = picture.find('\'', i + 1);
            if (end == std::string_view::npos) end = picture.size();
            out.append(picture.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // A run of one repeated letter is a single field whose length picks the form: for day 5,
        // "d" gives 5 and "dd" gives 05.
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        const bool twoWide = run >= 2;
        switch (c) {
        case 'd':
            out += twoWide ? twoDigits(when.day) : std::to_string(when.day);
            break;
        case 'M':
            out += twoWide ? twoDigits(when.month) : std::to_string(when.month);
            break;
        case 'y':
            // For 2007, one or two letters give 07, three or more give 2007.
            out += run >= 3 ? std::to_string(when.year) : twoDigits(when.year % 100);
            break;
        case 'H':
            out += twoWide ? twoDigits(when.hour) : std::to_string(when.hour);
            break;
        case 'h': {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            int h12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
            out += twoWide ? twoDigits(h12) : std::to_string(h12);
            break;
        }
        case 'm':
            out += twoWide ? twoDigits(when.minute) : std::to_string(when.minute);
            break;
        case 's':
            out += twoWide ? twoDigits(when.second) : std::to_string(when.second);
            break;
        case 't': {
            const std::string& mark = when.hour < 12 ? settings.amSymbol : settings.pmSymbol;
            out += twoWide ? mark : mark.substr(0, 1);
            break;
        }
        default:
            // Separators come from the picture as written; settings.dateSeparator is not consulted
            // here.
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

// With the default settings, 5 March 2024 at 14:07:09 gives "3/5/2024 2:07:09 PM", and at midnight
// just "3/5/2024".
std::string formatDateTime(const DateTime& when, const RegionalSettings& settings) {
    std::string text = formatPicture(when, settings.shortDate, settings);
    if (when.hour != 0 || when.minute != 0 || when.second != 0)
        text += " " + formatPicture(when, settings.longTime, settings);
    return text;
}

// The day comes first even where shortDate starts with the month.
std::string formatDayMonthYear(const DateTime& when, const RegionalSettings& settings) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", when.year);
    return twoDigits(when.day) + settings.dateSeparator + twoDigits(when.month) + settings.dateSeparator +
           year;
}

RegionalSettings regionalForLocale(std::string_view locale) {
    RegionalSettings s; // en-US, which Wine also takes for the C locale
    // Encoding and modifier are cut off: "fr_FR.UTF-8" becomes "fr_FR".
    std::string lang = std::string(locale.substr(0, locale.find_first_of(".@")));
    auto set = [&](const char* date, const char* time, const char* dateSep, const char* dec) {
        s.shortDate = date;
        s.longTime = time;
        s.dateSeparator = dateSep;
        s.decimalSeparator = dec;
    };
    // The fr_CA and fr_CH tests must precede the plain "fr" one, which would match them too. A
    // locale matching no branch keeps the defaults.
    if (startsWith(lang, "fr_CA")) {
        set("yyyy-MM-dd", "HH 'h' mm 'min' ss 's'", "-", ",");
    } else if (startsWith(lang, "fr_CH")) {
        set("dd.MM.yyyy", "HH:mm:ss", ".", ".");
    } else if (startsWith(lang, "fr")) {
        set("dd/MM/yyyy", "HH:mm:ss", "/", ",");
    } else if (startsWith(lang, "de")) {
        set("dd.MM.yyyy", "HH:mm:ss", ".", ",");
    } else if (startsWith(lang, "en_GB") || startsWith(lang, "en_IE")) {
        set("dd/MM/yyyy", "HH:mm:ss", "/", ".");
    } else if (startsWith(lang, "en_CA")) {
        set("yyyy-MM-dd", "h:mm:ss tt", "-", ".");
    }
    return s;
}

} // namespace voltisk
