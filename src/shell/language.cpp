/*
 * Maps between the stored language setting (0 English, 1 Chinese), the Language enum and the
 * system's language ids.
 */
#include "shell/language.h"

#include <QLocale>

#include "shell/platform.h"

std::optional<Language> languageFromSetting(int value)
{
    switch (value) {
    case 0:
        return Language::English;
    case 1:
        return Language::Chinese;
    default:
        return std::nullopt;
    }
}

int languageSettingValue(Language checked)
{
    return checked == Language::English ? 0 : 1;
}

Language portErrorLanguage(int languageSetting)
{
    // Looser than languageFromSetting: any value other than 0, such as 7, gives Chinese instead of
    // no language.
    return languageSetting == 0 ? Language::English : Language::Chinese;
}

int languageIdForLocale(const QLocale& locale)
{
    return locale.language() == QLocale::Chinese ? kLanguageIdChinese : kLanguageIdEnglish;
}

int systemDefaultLanguageId()
{
    // The platform's own default id wins; only when it has none does the system locale decide.
    return Platform::systemDefaultLanguageId().value_or(languageIdForLocale(QLocale::system()));
}
