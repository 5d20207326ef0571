#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "ui/operator_input_panel.h"

// The bench's traceability fields on the "Operator defined input" page.
class TestOperatorTrace : public QObject
{
    Q_OBJECT

private slots:
    // A barcode scanner types the serial and presses Enter: the serial is kept (without the
    // blanks some scanners add) and the reference field takes the next input.
    void scannerFillsSerialAndMovesOn()
    {
        OperatorInputPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.editSerial->setFocus();
        QTest::keyClicks(panel.editSerial, QStringLiteral("SN-1234 "));
        QTest::keyClick(panel.editSerial, Qt::Key_Return);
        QCOMPARE(panel.serial(), QStringLiteral("SN-1234"));
        QTRY_VERIFY(panel.editReference->hasFocus());
        QTest::keyClicks(panel.editReference, QStringLiteral("U7"));
        QCOMPARE(panel.reference(), QStringLiteral("U7"));
    }

    void outcomeKeysFollowTheList()
    {
        OperatorInputPanel panel;
        QCOMPARE(panel.outcomeKey(), QString()); // none chosen
        QCOMPARE(panel.comboOutcome->count(), 1 + int(OperatorInputPanel::outcomeKeys().size()));
        panel.comboOutcome->setCurrentIndex(3);
        QCOMPARE(panel.outcomeKey(), QStringLiteral("reflowed"));
    }
};

QTEST_MAIN(TestOperatorTrace)
#include "test_operator_trace.moc"
