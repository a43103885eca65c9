#pragma once

// German number punctuation, set up directly so that tests do not depend on which system
// locales are installed: "," as the decimal point and "." grouping by thousands, as
// "de_DE.UTF-8" has it.
//
//   {
//       GermanGlobalLocale german; // the global C++ locale until the end of the scope
//       ...
//   }

#include <locale>
#include <string>

class GermanPunctuation : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Makes a locale with German punctuation the global C++ locale while it lives.
class GermanGlobalLocale {
public:
    GermanGlobalLocale()
        : m_previous(std::locale::global(std::locale(std::locale::classic(), new GermanPunctuation)))
    {
    }
    ~GermanGlobalLocale() { std::locale::global(m_previous); }
    GermanGlobalLocale(const GermanGlobalLocale&) = delete;
    GermanGlobalLocale& operator=(const GermanGlobalLocale&) = delete;

private:
    std::locale m_previous;
};
