// Qt's own texts (the file and folder dialogs, standard buttons) follow the interface
// language together with the program's texts.

#include <QDir>
#include <QtTest>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "shell/station_session.h"
#include "ui/ui_language.h"

namespace {
struct FileDialogTexts
{
    QString cancel;
    QString fileName;
    QString lookIn;
};

// Qt's own file dialog (not the desktop's), as the program shows it where the desktop has
// none.
FileDialogTexts fileDialogTexts()
{
    QFileDialog d(nullptr, QStringLiteral("t"), QDir::tempPath());
    d.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogTexts t;
    if (auto* box = d.findChild<QDialogButtonBox*>())
        if (QPushButton* b = box->button(QDialogButtonBox::Cancel))
            t.cancel = b->text();
    if (auto* l = d.findChild<QLabel*>(QStringLiteral("fileNameLabel")))
        t.fileName = l->text();
    if (auto* l = d.findChild<QLabel*>(QStringLiteral("lookInLabel")))
        t.lookIn = l->text();
    return t;
}
} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void fileDialogFollowsTheLanguage()
    {
        StationSession session{ProgramPaths(QDir::tempPath())};
        UiLanguage lang(session);
        QVERIFY(lang.apply(Language::Chinese));
        QVERIFY2(lang.qtTextsTranslated(), "Qt's Chinese translations (qt6-translations-l10n) were not found");
        FileDialogTexts zh = fileDialogTexts();
        QCOMPARE(zh.cancel, QStringLiteral("取消"));
        QCOMPARE(zh.fileName, QStringLiteral("文件名称(&N)："));
        QCOMPARE(zh.lookIn, QStringLiteral("查找范围："));
        QVERIFY(lang.apply(Language::English));
        FileDialogTexts en = fileDialogTexts();
        QCOMPARE(en.cancel, QStringLiteral("Cancel"));
        QCOMPARE(en.fileName, QStringLiteral("File &name:"));

        // Switching back and forth installs the tables again, without loading them twice.
        QVERIFY(lang.apply(Language::Chinese));
        QCOMPARE(fileDialogTexts().cancel, QStringLiteral("取消"));
        QVERIFY(lang.apply(Language::English));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
