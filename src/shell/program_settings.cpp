/*
 * Converts the stored LineWidth number to the enum and back, and fills a ProgramSettings from a
 * Settings in two passes. readLinkSettings takes the link values and readStartSettings the rest.
 * writeAtShutdown writes back the choices checked in the window, with currentLc and userCode.
 */
#include "shell/program_settings.h"

#include "shell/settings.h"

std::optional<LineWidth> lineWidthFromSetting(int value)
{
    // A stored 0 or 4 gives nullopt, so lineWidth holds no value and no width is chosen.
    switch (value) {
    case 1:
        return LineWidth::Small;
    case 2:
        return LineWidth::Medium;
    case 3:
        return LineWidth::Large;
    default:
        return std::nullopt;
    }
}

int lineWidthSettingValue(LineWidth checked)
{
    // Relies on the enumerators carrying the stored numbers: Medium gives 2.
    return static_cast<int>(checked);
}

void ProgramSettings::readLinkSettings(const Settings& settings)
{
    // Settings::intrals has already raised a smaller value to MinSamplingInterval; the double
    // narrows to float here.
    samplingInterval = static_cast<float>(settings.intrals());
    changePcbMode = settings.changePcbMode();
}

void ProgramSettings::readStartSettings(const Settings& settings, int languageId)
{
    lineWidth = lineWidthFromSetting(settings.lineWidth());
    quickUpdate = settings.quickUpdate();
    fahrenheitText = settings.fahrenheitText(languageId);
    celsiusText = settings.celsiusText(languageId);
    currentLc = settings.currentLc();
    userCode = settings.userCode();
    savePath = settings.savePath();
}

bool ProgramSettings::writeAtShutdown(Settings& settings, Language checkedLanguage, LineWidth checkedLineWidth,
                                      bool quickUpdateChecked) const
{
    // The && chain short-circuits: if setLineWidth fails, QuickUpdate, CurrentLc and User_Code are
    // left unwritten.
    return settings.setLanguage(languageSettingValue(checkedLanguage))
           && settings.setLineWidth(lineWidthSettingValue(checkedLineWidth))
           && settings.setQuickUpdate(quickUpdateChecked) && settings.setCurrentLc(currentLc)
           && settings.setUserCode(userCode);
}
