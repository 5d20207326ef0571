// The COM port dialog: what it shows from the settings file and what OK writes back.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "shell/ini_file.h"
#include "shell/settings.h"
#include "ui/tfrm_set_com.h"

namespace {
// Two adapters as the system might report them: the first with a description and a serial number,
// the second with only its names. The device list must then show one long entry and one bare
// entry.
const QList<SerialDeviceInfo> kAdapters{
    {QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART"),
     QStringLiteral("A10KX")},
    {QStringLiteral("ttyACM0"), QStringLiteral("/dev/ttyACM0"), QString(), QString()},
};

// Collects every item text of the box in index order, so a whole list can be checked in one
// QCOMPARE; an empty box gives an empty list.
QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}
} // namespace

// Each test builds the dialog on CommConfig.ini in its own QTemporaryDir, so no test sees a file
// left by another.
class TestTfrmSetCom : public QObject
{
    Q_OBJECT

    QString iniPath(const QTemporaryDir& dir) const { return dir.filePath(QStringLiteral("CommConfig.ini")); }

private slots:
    // Each row gives what is stored under Comm (a null string leaves that key unwritten), what the
    // two boxes then show, and what OK stores back. The port text is the stored index plus one: 4
    // shows COM5 and 15 shows COM16. There are 16 ports and 2 rates, so a port of 20 and a rate of
    // 3 select nothing, and OK writes -1 for each.
    void showsAndWritesTheStoredChoice_data()
    {
        QTest::addColumn<QString>("commPort");
        QTest::addColumn<QString>("bautrate");
        QTest::addColumn<QString>("portShown");
        QTest::addColumn<QString>("baudShown");
        QTest::addColumn<int>("portWritten");
        QTest::addColumn<int>("baudWritten");
        // With no file, the port box falls back to index 0 (COM1) and the rate box to no
        // selection, so OK writes 0 and -1.
        QTest::newRow("no file: COM1, no rate") << QString() << QString() << "COM1"
                                                << "" << 0 << -1;
        QTest::newRow("COM5 at 9600") << "4"
                                      << "0"
                                      << "COM5"
                                      << "9600" << 4 << 0;
        QTest::newRow("COM16 at 19200") << "15"
                                        << "1"
                                        << "COM16"
                                        << "19200" << 15 << 1;
        QTest::newRow("port 20 and rate 3 select nothing") << "20"
                                                           << "3"
                                                           << ""
                                                           << "" << -1 << -1;
    }
    void showsAndWritesTheStoredChoice()
    {
        QFETCH(QString, commPort);
        QFETCH(QString, bautrate);
        QFETCH(QString, portShown);
        QFETCH(QString, baudShown);
        QFETCH(int, portWritten);
        QFETCH(int, baudWritten);
        QTemporaryDir dir;
        {
            // The writer is scoped to this block, so it is gone before the dialog opens and reads
            // the same file.
            IniFile ini(iniPath(dir));
            // isNull, not isEmpty: a null row must leave the key absent, which is the no-file
            // case.
            if (!commPort.isNull())
                QVERIFY(ini.writeString("Comm", "CommPort", commPort));
            if (!bautrate.isNull())
                QVERIFY(ini.writeString("Comm", "BAUTRATE", bautrate));
        }
        TfrmSetCOM dialog(iniPath(dir));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("setup"));
        // These counts are why index 20 and rate 3 fall outside both lists.
        QCOMPARE(dialog.ComboBox1->count(), 16);
        QCOMPARE(dialog.ComboBox2->count(), 2);
        QCOMPARE(dialog.ComboBox1->currentText(), portShown);
        QCOMPARE(dialog.ComboBox2->currentText(), baudShown);
        // baudChoice() must agree with the rate box's text, including the empty text when nothing
        // is selected.
        QCOMPARE(dialog.baudChoice(), baudShown);

        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        IniFile ini(iniPath(dir));
        // The default of -9 tells an absent key apart from the -1 that OK stores for no selection.
        QCOMPARE(ini.readInteger("Comm", "CommPort", -9), portWritten);
        QCOMPARE(ini.readInteger("Comm", "BAUTRATE", -9), baudWritten);
    }

    void cancelWritesNothing()
    {
        QTemporaryDir dir;
        TfrmSetCOM dialog(iniPath(dir));
        // A changed choice followed by Cancel must not even create the file.
        dialog.ComboBox1->setCurrentIndex(3);
        dialog.reject();
        QVERIFY(!QFile::exists(iniPath(dir)));
    }

    void chosenAdapterBecomesThePortsDevice()
    {
        // Only where ports are mapped to devices is the device list meaningful.
        if (!Settings::portMappingUsed())
            QSKIP("the port name is the device here");
        QTemporaryDir dir;
        {
            IniFile ini(iniPath(dir));
            // CommPort 2 is COM3, whose standard device is /dev/ttyS2. COM1's pseudo-terminal
            // entry is there to show that OK leaves the other ports' entries alone.
            QVERIFY(ini.writeString("Comm", "CommPort", "2"));
            QVERIFY(ini.writeString("Ports", "COM1", "/dev/pts/7"));
        }
        // The third argument supplies the adapter list, so the test does not depend on the
        // hardware attached.
        TfrmSetCOM dialog(iniPath(dir), nullptr, kAdapters);
        QVERIFY(dialog.cbDevice->isVisibleTo(&dialog));
        QCOMPARE(itemTexts(dialog.cbDevice),
                 (QStringList{QStringLiteral("standard (/dev/ttyS2)"),
                              QStringLiteral("ttyUSB0 - FT232R USB UART (serial number A10KX)"),
                              QStringLiteral("ttyACM0")}));
        // COM3 has no Ports entry, so the standard entry is the one selected.
        QCOMPARE(dialog.cbDevice->currentIndex(), 0);

        dialog.cbDevice->setCurrentIndex(1);
        // A new language keeps the operator's choice.
        QEvent change(QEvent::LanguageChange);
        // The language change rebuilds the texts; the selection must still carry the adapter's
        // device path as its data.
        QCoreApplication::sendEvent(&dialog, &change);
        QCOMPARE(dialog.cbDevice->currentData().toString(), QStringLiteral("/dev/ttyUSB0"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const Settings settings(iniPath(dir));
        QCOMPARE(settings.commPort(), 2);
        // portDevice takes the port index: 2 is COM3 and 0 is COM1.
        QCOMPARE(settings.portDevice(2), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(settings.portDevice(0), QStringLiteral("/dev/pts/7")); // other ports untouched
    }

    void eachPortShowsItsStoredDevice()
    {
        if (!Settings::portMappingUsed())
            QSKIP("the port name is the device here");
        QTemporaryDir dir;
        {
            IniFile ini(iniPath(dir));
            // CommPort is not written, so the dialog opens on port 0 (COM1), whose stored device
            // is the pseudo-terminal.
            QVERIFY(ini.writeString("Ports", "COM1", "/dev/pts/7"));
            QVERIFY(ini.writeString("Ports", "COM3", "/dev/ttyACM0"));
        }
        TfrmSetCOM dialog(iniPath(dir), nullptr, kAdapters);
        // A device the system does not report (a pseudo-terminal, an unplugged adapter)
        // stays listed and chosen, so OK keeps it.
        QCOMPARE(dialog.cbDevice->currentText(), QStringLiteral("/dev/pts/7"));
        // The standard entry and the two adapters, plus the stored pseudo-terminal that kAdapters
        // does not contain: 4 items.
        QCOMPARE(dialog.cbDevice->count(), 4);
        // Index 2 is COM3. Its stored /dev/ttyACM0 matches an adapter, so that adapter's entry is
        // selected and no extra item is added: 3 items.
        dialog.ComboBox1->setCurrentIndex(2);
        QCOMPARE(dialog.cbDevice->currentText(), QStringLiteral("ttyACM0"));
        QCOMPARE(dialog.cbDevice->count(), 3);
        QCOMPARE(dialog.cbDevice->itemText(0), QStringLiteral("standard (/dev/ttyS2)"));
        // Back to the standard device: the entry is emptied, and the port opens /dev/ttyS2.
        dialog.cbDevice->setCurrentIndex(0);
        dialog.accept();
        const Settings settings(iniPath(dir));
        // With the standard entry chosen, portDevice(2) falls back to /dev/ttyS2.
        QCOMPARE(settings.portDevice(2), QStringLiteral("/dev/ttyS2"));
        QCOMPARE(settings.portDevice(0), QStringLiteral("/dev/pts/7"));
    }

    void untouchedDeviceWritesNoEntry()
    {
        QTemporaryDir dir;
        TfrmSetCOM dialog(iniPath(dir), nullptr, kAdapters);
        dialog.accept();
        // Accepting with the default device chosen must not create a Ports key for the current
        // port.
        QVERIFY(!IniFile(iniPath(dir)).contains(QStringLiteral("Ports"), QStringLiteral("COM1")));
    }

    void failedWriteKeepsTheDialogOpen()
    {
        QTemporaryDir dir;
        // The data folder is missing: the write fails, the box names the file.
        const QString path = dir.filePath(QStringLiteral("missing/CommConfig.ini"));
        TfrmSetCOM dialog(path);
        dialog.show();
        QString shown;
        // The message box runs its own loop inside accept(). This zero timer fires within that
        // loop, reads the box's text label by its object name, and closes the box so that accept()
        // can return.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
                box->reject();
            }
        });
        dialog.accept();
        QVERIFY(shown.contains(QStringLiteral("CommConfig.ini")));
        // After a failed write the dialog stays shown, and its result stays Rejected.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestTfrmSetCom)
#include "test_tfrm_set_com.moc"
