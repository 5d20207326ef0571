#pragma once

#include <optional>

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// A serial device the system reports.
struct SerialDeviceInfo
{
    QString name;         // "ttyUSB0"
    QString location;     // what is opened: "/dev/ttyUSB0"
    QString description;  // "FT232R USB UART"
    QString serialNumber; // tells two adapters of one kind apart
};

// The COM port dialog: port COM1..COM16 and baud rate 9600/19200. It reads "Comm"/"CommPort"
// and "Comm"/"BAUTRATE" when it is created and writes both on OK, before it closes; the
// COM port setting command acts on the result afterwards.
// Where [Ports] is honoured, a third list offers the serial devices of the system for the
// chosen port: OK writes the chosen one as that port's [Ports] entry (the standard device
// leaves an empty entry), so an adapter is chosen without editing the file.
class TfrmSetCOM : public QDialog
{
    Q_OBJECT
public:
    // settingsFile: data/CommConfig.ini of the program directory. devices: what the system
    // reports (asked when not given).
    explicit TfrmSetCOM(const QString& settingsFile, QWidget* parent = nullptr,
                        std::optional<QList<SerialDeviceInfo>> devices = std::nullopt);

    QComboBox* ComboBox1; // port
    QComboBox* ComboBox2; // baud rate
    QComboBox* cbDevice;  // the device behind the port; item data = the device path, empty
                          // for the standard device

    static QList<SerialDeviceInfo> systemSerialDevices();

    // The text of the chosen baud-rate item ("9600", "19200"), empty when none is chosen.
    QString baudChoice() const;

    void accept() override;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void retranslate();
    // Fills the device list for the chosen port and selects its stored entry, or, with
    // keepChoice (a new language), the device chosen so far.
    void showDevicesOfPort(bool keepChoice);
    QString standardDeviceText() const;

    QString m_settingsFile;
    QList<SerialDeviceInfo> m_devices;
    bool m_mapped = false;
    QGroupBox* m_group;
    QLabel* m_portLabel;
    QLabel* m_baudLabel;
    QLabel* m_deviceLabel;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
