// Dates and times: TDateTime is days since 30 December 1899 with the time of day as the fraction, as
// in the class library. Texts follow the user's short date and long time formats (from the locale),
// written with the class library's format letters.
#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/runtime.h"

#include <QLocale>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <langinfo.h>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// Implements the script's date and time routines over TDateTime doubles, whose whole part counts
// days and whose fraction is the time of day. Calendar conversion goes through days since 1970
// with daysFromCivil and civilFromDays, shifted by kUnixEpoch. decode splits a value into a Parts
// record that most readers use. Text output runs through formatDateTime, which reads the class
// library's format letters and expands the locale's short date and long time formats. Those
// formats are read once from nl_langinfo and rewritten by fromStrftime, and parsing reads dates in
// the order the short format names them. kRows binds each routine by name.
constexpr double kMsPerDay = 86400000.0;
constexpr std::int64_t kUnixEpoch = 25569; // 1 January 1970 as a TDateTime

// ---- calendar arithmetic (days since 1970-01-01 in the proleptic Gregorian calendar)

std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counting the year from March puts 29 February at its end, so the doy formula needs no leap
    // test. Check: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, so 4*146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    // Runs the same steps backwards; the negative branch makes the era division round down. For
    // example, z = 0 gives 1970-01-01.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The month-based test undoes the March year start, so January and February count toward the
    // next year.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool isLeap(std::int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t y, std::int64_t m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table directly.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

bool validDate(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // Only years 1 to 9999 are accepted, with the day checked against that month's length.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

bool validTime(std::int64_t h, std::int64_t n, std::int64_t s, std::int64_t ms)
{
    return h >= 0 && h < 24 && n >= 0 && n < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

double encodeDate(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // Adding kUnixEpoch makes 1970-01-01 equal 25569 and 1899-12-30 equal 0.
    return static_cast<double>(daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) +
                               kUnixEpoch);
}

double encodeTime(std::int64_t h, std::int64_t n, std::int64_t s, std::int64_t ms)
{
    // Whole milliseconds over a day, so 12:00:00.000 gives 43200000 / 86400000 = 0.5.
    return static_cast<double>(((h * 60 + n) * 60 + s) * 1000 + ms) / kMsPerDay;
}

struct Parts {
    // The defaults are the parts of TDateTime 0, a Saturday.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, ms = 0;
    int dayOfWeek = 7; // 1 = Sunday
};

Parts decode(double dt)
{
    Parts p;
    // The time of day counts from the date's start also before 1899 (where the value is negative).
    std::int64_t days = static_cast<std::int64_t>(std::trunc(dt));
    // For -1.25, days is -1 (29 December 1899) and the fraction's absolute value 0.25 gives 06:00.
    std::int64_t ms = std::llround(std::fabs(dt - static_cast<double>(days)) * kMsPerDay);
    // Rounding to milliseconds can reach a whole day, for example 0.99999999999. The carry then
    // moves one day away from zero.
    if (ms >= static_cast<std::int64_t>(kMsPerDay)) {
        ms -= static_cast<std::int64_t>(kMsPerDay);
        days += dt < 0 ? -1 : 1;
    }
    civilFromDays(days - kUnixEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.ms = static_cast<int>(ms % 1000);
    const std::int64_t w = (days - 1) % 7; // 1899-12-31 was a Sunday
    // C++ % keeps the sign, hence the +7. For example, days 0 gives w = -1, then 6, then 7, which
    // is Saturday.
    p.dayOfWeek = static_cast<int>((w + 7) % 7) + 1;
    return p;
}

double now()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // Local time is taken to the second and the milliseconds are added separately. If localTime
    // fails, UTC from the Unix clock is used instead.
    const auto local = platform::localTime(ms / 1000);
    if (!local)
        return static_cast<double>(ms) / kMsPerDay + kUnixEpoch;
    return encodeDate(local->year, local->month, local->day) +
           encodeTime(local->hour, local->minute, local->second, ms % 1000);
}

double arg(const HostCall& c, int i)
{
    return c.arg(i).asFloat();
}

// ---- formats

// The locale's formats in Qt's letters, written in the class library's.
std::string fromQtFormat(const QString& qt)
{
    std::string out;
    const std::string s = qt.toStdString();
    // Each run of one letter is read at once. For example, "dd.MM.yyyy" becomes "dd.mm.yyyy" and
    // "HH:mm:ss t" becomes "hh:nn:ss" once the trailing space is trimmed.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        std::size_t run = 1;
        while (i + run < s.size() && s[i + run] == ch)
            ++run;
        switch (ch) {
        case 'M':
            out += std::string(std::min<std::size_t>(run, 4), 'm');
            break;
        case 'd':
            out += std::string(std::min<std::size_t>(run, 4), 'd');
            break;
        case 'y':
            out += run >= 3 ? "yyyy" : "yy";
            break;
        case 'H':
        case 'h':
            out += run >= 2 ? "hh" : "h";
            break;
        case 'm':
            out += run >= 2 ? "nn" : "n";
            break;
        case 's':
            out += run >= 2 ? "ss" : "s";
            break;
        case 'A':
        case 'a':
            out += "ampm";
            break;
        case 't':
            break;
        case '\'':
            // Quoted text is copied inside double quotes. The loop ends on the closing quote and
            // run 1 adds no extra step.
            out += '"';
            for (++i; i < s.size() && s[i] != '\''; ++i)
                out += s[i];
            out += '"';
            run = 1;
            break;
        default:
            out += std::string(run, ch);
        }
        i += run - 1;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// A strftime format of the locale in the class library's letters.
std::string fromStrftime(std::string_view f)
{
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 >= f.size()) {
            // Plain letters are quoted so that formatDateTime copies them rather than reading them
            // as format letters. For example, "%d.%m.%Y" becomes "dd.mm.yyyy".
            if (f[i] >= 'A' && f[i] <= 'z')
                out += '"' + std::string(1, f[i]) + '"';
            else
                out += f[i];
            continue;
        }
        char ch = f[++i];
        // The E and O modifiers are skipped and the letter after them is used.
        if ((ch == 'E' || ch == 'O') && i + 1 < f.size())
            ch = f[++i];
        switch (ch) {
        case 'd':
            out += "dd";
            break;
        case 'e':
            out += "d";
            break;
        case 'm':
            out += "mm";
            break;
        case 'y':
            out += "yy";
            break;
        case 'Y':
        case 'C':
            out += "yyyy";
            break;
        case 'H':
        case 'k':
            out += "hh";
            break;
        case 'I':
        case 'l':
            out += "hh";
            break;
        case 'M':
            out += "nn";
            break;
        case 'S':
            out += "ss";
            break;
        case 'p':
        case 'P':
            out += "ampm";
            break;
        case 'b':
        case 'h':
            out += "mmm";
            break;
        case 'B':
            out += "mmmm";
            break;
        case 'a':
            out += "ddd";
            break;
        case 'A':
            out += "dddd";
            break;
        case 'D':
            out += "mm/dd/yy";
            break;
        case 'F':
            out += "yyyy-mm-dd";
            break;
        case 'T':
            out += "hh:nn:ss";
            break;
        case 'R':
            out += "hh:nn";
            break;
        case 'n':
        case 't':
            out += ' ';
            break;
        case '%':
            out += '%';
            break;
        default:
            break; // zones and week numbers are no part of a TDateTime
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

const std::string& shortDateFormat()
{
    static const std::string f = [] {
        // Computed once on first use from the C locale's D_FMT; "mm/dd/yy" is used when the
        // rewrite leaves nothing.
        std::string d = fromStrftime(nl_langinfo(D_FMT));
        return d.empty() ? std::string("mm/dd/yy") : d;
    }();
    return f;
}

const std::string& longTimeFormat()
{
    static const std::string f = [] {
        std::string t = fromStrftime(nl_langinfo(T_FMT));
        return t.empty() ? std::string("hh:nn:ss") : t;
    }();
    return f;
}

std::string pad(int v, int width)
{
    char buf[16];
    // Zero-pads to the width without cutting longer numbers, so pad(7, 2) is "07" and pad(2024, 2)
    // is "2024".
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view word)
{
    // Only s is folded to lowercase, so word must be written in lowercase.
    if (s.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char a = s[at + i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a + 32);
        if (a != word[i])
            return false;
    }
    return true;
}

// depth limits how far c, ddddd, dddddd, t and tt expand other formats; nested expansions stop at
// depth 2.
std::string formatDateTime(std::string_view f, double dt, int depth = 0)
{
    const Parts p = decode(dt);
    const QLocale locale = QLocale::system();
    std::string out;
    bool lastWasHour = false;
    // Any am/pm marker anywhere switches every h to 12-hour time, even a marker after the hour.
    const bool twelve = [&] {
        for (std::size_t i = 0; i < f.size(); ++i)
            if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") ||
                startsWithNoCase(f, i, "ampm"))
                return true;
        return false;
    }();
    for (std::size_t i = 0; i < f.size();) {
        const char ch = static_cast<char>(f[i] >= 'A' && f[i] <= 'Z' ? f[i] + 32 : f[i]);
        std::size_t run = 1;
        // Letters are folded to lowercase and counted as one run whatever their case; other
        // characters always have a run of 1.
        while (i + run < f.size() && (f[i + run] | 0x20) == ch && ch >= 'a' && ch <= 'z')
            ++run;
        if (ch == '"' || ch == '\'') {
            const std::size_t end = f.find(f[i], i + 1);
            // Quoted text is copied without its quotes, and an unclosed quote runs to the end.
            out += f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1);
            i = end == std::string_view::npos ? f.size() : end + 1;
            continue;
        }
        if (startsWithNoCase(f, i, "am/pm")) {
            // The first letter sets the case, so "AM/PM" gives "PM" while "am/pm" and "aM/PM" give
            // "pm".
            out += p.hour < 12 ? (f[i] == 'A' ? "AM" : "am") : (f[i] == 'A' ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (startsWithNoCase(f, i, "a/p")) {
            out += p.hour < 12 ? (f[i] == 'A' ? "A" : "a") : (f[i] == 'A' ? "P" : "p");
            i += 3;
            continue;
        }
        if (startsWithNoCase(f, i, "ampm")) {
            out += (p.hour < 12 ? locale.amText() : locale.pmText()).toStdString();
            i += 4;
            continue;
        }
        // Maps 0 to 12 and 13 to 1.
        const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        switch (ch) {
        case 'c':
            // Midnight shows the date alone; the long time is added only when the time is not
            // zero.
            if (depth < 2) {
                out += formatDateTime(shortDateFormat(), dt, depth + 1);
                if (p.hour || p.minute || p.second || p.ms)
                    out += " " + formatDateTime(longTimeFormat(), dt, depth + 1);
            }
            run = 1;
            break;
        case 'd':
            if (run == 1)
                out += std::to_string(p.day);
            else if (run == 2)
                out += pad(p.day, 2);
            else if (run == 3)
                out += locale.dayName(p.dayOfWeek == 1 ? 7 : p.dayOfWeek - 1, QLocale::ShortFormat)
                           .toStdString();
            else if (run == 4)
                out +=
                    locale.dayName(p.dayOfWeek == 1 ? 7 : p.dayOfWeek - 1, QLocale::LongFormat).toStdString();
            else if (depth < 2)
                out += formatDateTime(run == 5 ? shortDateFormat()
                                               : fromQtFormat(locale.dateFormat(QLocale::LongFormat)),
                                      dt, depth + 1);
            // Runs are capped, so "ddddddd" is read as dddddd followed by d.
            run = std::min<std::size_t>(run, 6);
            break;
        case 'm':
            // An m after an h, with separators between them, means minutes: "hh:mm" gives minutes
            // and "mm/dd" gives the month.
            if (lastWasHour && run <= 2)
                out += run == 1 ? std::to_string(p.minute) : pad(p.minute, 2);
            else if (run == 1)
                out += std::to_string(p.month);
            else if (run == 2)
                out += pad(p.month, 2);
            else if (run == 3)
                out += locale.monthName(p.month, QLocale::ShortFormat).toStdString();
            else
                out += locale.monthName(p.month, QLocale::LongFormat).toStdString();
            run = std::min<std::size_t>(run, 4);
            break;
        case 'y':
            // One or two y's give two digits and three or more give four: 2024 becomes "24" or
            // "2024".
            out += run <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
            break;
        case 'h': {
            const int h = twelve ? hour12 : p.hour;
            out += run == 1 ? std::to_string(h) : pad(h, 2);
            run = std::min<std::size_t>(run, 2);
            break;
        }
        case 'n':
            out += run == 1 ? std::to_string(p.minute) : pad(p.minute, 2);
            run = std::min<std::size_t>(run, 2);
            break;
        case 's':
            out += run == 1 ? std::to_string(p.second) : pad(p.second, 2);
            run = std::min<std::size_t>(run, 2);
            break;
        case 'z':
            // One or two z's print milliseconds unpadded; three pad them, so 7 ms becomes "007".
            out += run < 3 ? std::to_string(p.ms) : pad(p.ms, 3);
            run = std::min<std::size_t>(run, 3);
            break;
        case 't':
            if (depth < 2)
                out += formatDateTime(run == 1 ? fromQtFormat(locale.timeFormat(QLocale::ShortFormat))
                                               : longTimeFormat(),
                                      dt, depth + 1);
            run = std::min<std::size_t>(run, 2);
            break;
        default:
            // Any other character is copied as it stands, along with its whole run.
            out.append(f.substr(i, run));
            break;
        }
        // Separators and quoted text leave lastWasHour as it was, so "h:m" and "h m" both read m
        // as minutes.
        if (ch != ' ' && ch != '/' && ch != ':' && ch != '.' && ch != '-')
            lastWasHour = ch == 'h';
        i += run;
    }
    return out;
}

// Reads numbers in the order the format names day, month and year; false when the text is no date.
bool parseDate(std::string_view text, int& y, int& m, int& d, std::string_view& rest)
{
    const std::string& f = shortDateFormat();
    std::string order;
    // The order comes from the first d, m and y in the short date format: "dd.mm.yyyy" gives
    // "dmy". Anything else falls back to "mdy".
    for (char ch : f) {
        const char l = static_cast<char>(ch | 0x20);
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos)
            order += l;
    }
    if (order.size() != 3)
        order = "mdy";
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        // Only spaces may come before the first number. Between numbers, a space or a lowercase
        // letter ends the date, and other separators are skipped.
        while (i < text.size() && (text[i] < '0' || text[i] > '9')) {
            if (k == 0 && text[i] != ' ')
                return false;
            if (k > 0 && (text[i] == ' ' || (text[i] >= 'a' && text[i] <= 'z')))
                return false;
            ++i;
        }
        if (i >= text.size())
            return false;
        // Each number takes at most five digits.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits[k] < 5) {
            values[k] = values[k] * 10 + (text[i] - '0');
            ++digits[k];
            ++i;
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (order[k] == 'd')
            d = values[k];
        else if (order[k] == 'm')
            m = values[k];
        else {
            y = values[k];
            // Years of one or two digits go below 50 into the 2000s, otherwise into the 1900s:
            // "49" gives 2049 and "50" gives 1950.
            if (digits[k] <= 2)
                y += y < 50 ? 2000 : 1900;
        }
    }
    // The rest after the third number is left for strToDateTime to read as a time.
    rest = text.substr(i);
    return validDate(y, m, d);
}

bool parseTime(std::string_view text, double& out)
{
    // Reads up to three colon-separated numbers of up to three digits each; missing minutes and
    // seconds are 0.
    int values[3] = {0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    while (count < 3 && i < text.size() && text[i] >= '0' && text[i] <= '9') {
        int v = 0, digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3) {
            v = v * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        values[count++] = v;
        if (i < text.size() && text[i] == ':')
            ++i;
        else
            break;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view tail = text.substr(i);
    if (count == 0)
        return false;
    int h = values[0];
    // "pm" is tested before "p" so both letters are consumed. "1:30 pm" gives 13:30 and "12 am"
    // gives 0:00.
    if (startsWithNoCase(tail, 0, "pm") || startsWithNoCase(tail, 0, "p")) {
        if (h < 12)
            h += 12;
        tail = tail.substr(startsWithNoCase(tail, 0, "pm") ? 2 : 1);
    } else if (startsWithNoCase(tail, 0, "am") || startsWithNoCase(tail, 0, "a")) {
        if (h == 12)
            h = 0;
        tail = tail.substr(startsWithNoCase(tail, 0, "am") ? 2 : 1);
    }
    while (!tail.empty() && tail.front() == ' ')
        tail.remove_prefix(1);
    // Any text left after the suffix fails, as do out-of-range parts; milliseconds are always 0.
    if (!tail.empty() || !validTime(h, values[1], values[2], 0))
        return false;
    out = encodeTime(h, values[1], values[2], 0);
    return true;
}

[[noreturn]] void notA(const char* what, const std::string& text)
{
    throw RuntimeError("'" + text + "' is not a valid " + what);
}

// ---- the routines

void encodeDateFn(Runtime&, HostCall& c)
{
    const auto y = c.arg(0).asInt(), m = c.arg(1).asInt(), d = c.arg(2).asInt();
    // An invalid date raises an error; the Try variants below return false instead.
    if (!validDate(y, m, d))
        throw RuntimeError("Invalid argument to date encode");
    c.result = Value::real(encodeDate(y, m, d));
}
void encodeTimeFn(Runtime&, HostCall& c)
{
    const auto h = c.arg(0).asInt(), n = c.arg(1).asInt(), s = c.arg(2).asInt(), ms = c.arg(3).asInt();
    if (!validTime(h, n, s, ms))
        throw RuntimeError("Invalid argument to time encode");
    c.result = Value::real(encodeTime(h, n, s, ms));
}
void tryEncodeDate(Runtime&, HostCall& c)
{
    const auto y = c.arg(0).asInt(), m = c.arg(1).asInt(), d = c.arg(2).asInt();
    const bool ok = validDate(y, m, d);
    // The var parameter is written only on success and is otherwise left as it was.
    if (ok)
        c.var(3) = Value::real(encodeDate(y, m, d));
    c.result = Value::boolean(ok);
}
void tryEncodeTime(Runtime&, HostCall& c)
{
    const auto h = c.arg(0).asInt(), n = c.arg(1).asInt(), s = c.arg(2).asInt(), ms = c.arg(3).asInt();
    const bool ok = validTime(h, n, s, ms);
    if (ok)
        c.var(4) = Value::real(encodeTime(h, n, s, ms));
    c.result = Value::boolean(ok);
}
void decodeDate(Runtime&, HostCall& c)
{
    // The year, month and day go out through var parameters 1 to 3.
    const Parts p = decode(arg(c, 0));
    c.var(1) = Value::integer(p.year);
    c.var(2) = Value::integer(p.month);
    c.var(3) = Value::integer(p.day);
}
void decodeTime(Runtime&, HostCall& c)
{
    const Parts p = decode(arg(c, 0));
    c.var(1) = Value::integer(p.hour);
    c.var(2) = Value::integer(p.minute);
    c.var(3) = Value::integer(p.second);
    c.var(4) = Value::integer(p.ms);
}
void encodeDateTime(Runtime&, HostCall& c)
{
    std::int64_t v[7];
    for (int i = 0; i < 7; ++i)
        v[i] = c.arg(i).asInt();
    if (!validDate(v[0], v[1], v[2]) || !validTime(v[3], v[4], v[5], v[6]))
        throw RuntimeError("Invalid argument to date encode");
    c.result = Value::real(encodeDate(v[0], v[1], v[2]) + encodeTime(v[3], v[4], v[5], v[6]));
}
void decodeDateTime(Runtime&, HostCall& c)
{
    const Parts p = decode(arg(c, 0));
    // The parts go out through var parameters 1 to 7, from year to milliseconds.
    const int v[7] = {p.year, p.month, p.day, p.hour, p.minute, p.second, p.ms};
    for (int i = 0; i < 7; ++i)
        c.var(i + 1) = Value::integer(v[i]);
}
void dayOfWeek(Runtime&, HostCall& c)
{
    c.result = Value::integer(decode(arg(c, 0)).dayOfWeek);
}
void date(Runtime&, HostCall& c)
{
    c.result = Value::real(std::trunc(now()));
}
void time(Runtime&, HostCall& c)
{
    const double n = now();
    // The time is Now's fraction, and Date above is its whole part.
    c.result = Value::real(n - std::trunc(n));
}
void nowFn(Runtime&, HostCall& c)
{
    c.result = Value::real(now());
}
void isLeapYear(Runtime&, HostCall& c)
{
    c.result = Value::boolean(isLeap(c.arg(0).asInt()));
}
void incMonth(Runtime&, HostCall& c)
{
    const double dt = arg(c, 0);
    Parts p = decode(dt);
    // Months are counted from year 0. For 2024-01-31 plus 1, this gives 2024*12 + 0 + 1, so the
    // result is February 2024, with the day capped to 29.
    std::int64_t months = static_cast<std::int64_t>(p.year) * 12 + (p.month - 1) + c.arg(1).asInt();
    const std::int64_t y = months / 12, m = months % 12 + 1;
    if (y < 1 || y > 9999)
        throw RuntimeError("Invalid argument to date encode");
    const int d = std::min(p.day, daysInMonth(y, m));
    // The time of day is added back as the fraction's absolute value.
    c.result = Value::real(encodeDate(y, m, d) + std::fabs(dt - std::trunc(dt)));
}
void dateToStr(Runtime&, HostCall& c)
{
    c.result = Value::string(formatDateTime(shortDateFormat(), arg(c, 0)));
}
void timeToStr(Runtime&, HostCall& c)
{
    c.result = Value::string(formatDateTime(longTimeFormat(), arg(c, 0)));
}
void dateTimeToStr(Runtime&, HostCall& c)
{
    // The "c" format gives the short date, plus the long time when the time is not zero.
    c.result = Value::string(formatDateTime("c", arg(c, 0)));
}
void strToDate(Runtime&, HostCall& c)
{
    const std::string s = c.arg(0).asString();
    int y = 0, m = 0, d = 0;
    std::string_view rest;
    // Only spaces may follow the date.
    if (!parseDate(s, y, m, d, rest) || rest.find_first_not_of(' ') != std::string_view::npos)
        notA("date", s);
    c.result = Value::real(encodeDate(y, m, d));
}
void strToTime(Runtime&, HostCall& c)
{
    const std::string s = c.arg(0).asString();
    double t = 0;
    if (!parseTime(s, t))
        notA("time", s);
    c.result = Value::real(t);
}
void strToDateTime(Runtime&, HostCall& c)
{
    const std::string s = c.arg(0).asString();
    int y = 0, m = 0, d = 0;
    std::string_view rest;
    double t = 0;
    // The time is optional, but any text after the date must read as a time.
    if (!parseDate(s, y, m, d, rest) ||
        (rest.find_first_not_of(' ') != std::string_view::npos && !parseTime(rest, t)))
        notA("date and time", s);
    c.result = Value::real(encodeDate(y, m, d) + t);
}
void formatDateTimeFn(Runtime&, HostCall& c)
{
    // The format comes first and the value second, as FormatDateTime takes them.
    c.result = Value::string(formatDateTime(c.arg(0).str(), arg(c, 1)));
}
void dateTimeToUnix(Runtime&, HostCall& c)
{
    // Seconds since 1970 are rounded to the nearest second, with no time zone applied: 25569.5
    // gives 43200.
    c.result = Value::integer(std::llround((arg(c, 0) - kUnixEpoch) * 86400.0));
}
void unixToDateTime(Runtime&, HostCall& c)
{
    // Whole seconds over a day, added to kUnixEpoch, with no time zone applied.
    c.result = Value::real(static_cast<double>(c.arg(0).asInt()) / 86400.0 + kUnixEpoch);
}
template <int Part> void partOf(Runtime&, HostCall& c)
{
    const Parts p = decode(arg(c, 0));
    const int v[7] = {p.year, p.month, p.day, p.hour, p.minute, p.second, p.ms};
    // Part indexes the parts in the order that decodeDateTime writes them.
    c.result = Value::integer(v[Part]);
}
void daysInAMonth(Runtime&, HostCall& c)
{
    const auto y = c.arg(0).asInt(), m = c.arg(1).asInt();
    // Only the month is checked; any year is accepted.
    if (m < 1 || m > 12)
        throw RuntimeError("Invalid argument to date encode");
    c.result = Value::integer(daysInMonth(y, m));
}
void daysBetween(Runtime&, HostCall& c)
{
    // The tiny margin keeps a float error from turning 3 days into 2; partial days are dropped, so
    // values 3.5 apart give 3.
    c.result = Value::integer(static_cast<std::int64_t>(std::trunc(std::fabs(arg(c, 0) - arg(c, 1)) + 1e-9)));
}
template <int PerDay> void incBy(Runtime&, HostCall& c)
{
    // PerDay is the number of units in one day: IncHour divides by 24.
    c.result = Value::real(arg(c, 0) + static_cast<double>(c.arg(1).asInt()) / PerDay);
}
void startOfTheDay(Runtime&, HostCall& c)
{
    c.result = Value::real(std::trunc(arg(c, 0)));
}
void endOfTheDay(Runtime&, HostCall& c)
{
    // Ends the day at 23:59:59.999.
    c.result = Value::real(std::trunc(arg(c, 0)) + encodeTime(23, 59, 59, 999));
}
void isToday(Runtime&, HostCall& c)
{
    c.result = Value::boolean(std::trunc(arg(c, 0)) == std::trunc(now()));
}
void sameDate(Runtime&, HostCall& c)
{
    c.result = Value::boolean(std::trunc(arg(c, 0)) == std::trunc(arg(c, 1)));
}
void compareDateTime(Runtime&, HostCall& c)
{
    const double a = arg(c, 0), b = arg(c, 1);
    // Values less than 1 ms apart compare equal.
    c.result = Value::integer(std::fabs(a - b) < 1.0 / kMsPerDay ? 0 : (a < b ? -1 : 1));
}
void dayOfYear(Runtime&, HostCall& c)
{
    const double dt = arg(c, 0);
    const Parts p = decode(dt);
    // Counts days since 1 January of the same year, plus one, so 1 January gives 1.
    c.result = Value::integer(static_cast<std::int64_t>(std::trunc(dt) - encodeDate(p.year, 1, 1)) + 1);
}

// Each row binds a routine name; the part readers and the Inc routines share templates.
constexpr BindingRow kRows[] = {
    routine("EncodeDate", encodeDateFn),
    routine("EncodeTime", encodeTimeFn),
    routine("TryEncodeDate", tryEncodeDate),
    routine("TryEncodeTime", tryEncodeTime),
    routine("DecodeDate", decodeDate),
    routine("DecodeTime", decodeTime),
    routine("EncodeDateTime", encodeDateTime),
    routine("DecodeDateTime", decodeDateTime),
    routine("DayOfWeek", dayOfWeek),
    routine("Date", date),
    routine("Time", time),
    routine("Now", nowFn),
    routine("IsLeapYear", isLeapYear),
    routine("IncMonth", incMonth),
    routine("DateToStr", dateToStr),
    routine("TimeToStr", timeToStr),
    routine("DateTimeToStr", dateTimeToStr),
    routine("StrToDate", strToDate),
    routine("StrToTime", strToTime),
    routine("StrToDateTime", strToDateTime),
    routine("FormatDateTime", formatDateTimeFn),
    routine("DateTimeToUnix", dateTimeToUnix),
    routine("UnixToDateTime", unixToDateTime),
    routine("YearOf", partOf<0>),
    routine("MonthOf", partOf<1>),
    routine("DayOf", partOf<2>),
    routine("HourOf", partOf<3>),
    routine("MinuteOf", partOf<4>),
    routine("SecondOf", partOf<5>),
    routine("MilliSecondOf", partOf<6>),
    routine("DaysInAMonth", daysInAMonth),
    routine("DaysBetween", daysBetween),
    routine("IncDay", incBy<1>),
    routine("IncHour", incBy<24>),
    routine("IncMinute", incBy<1440>),
    routine("IncSecond", incBy<86400>),
    routine("StartOfTheDay", startOfTheDay),
    routine("EndOfTheDay", endOfTheDay),
    routine("IsToday", isToday),
    routine("SameDate", sameDate),
    routine("CompareDateTime", compareDateTime),
    routine("DayOfYear", dayOfYear),
};

} // namespace

// Returns a view over the static table, which lives for the whole program.
std::span<const BindingRow> dateTimeBindings()
{
    return kRows;
}

} // namespace player
