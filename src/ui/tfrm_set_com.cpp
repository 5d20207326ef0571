/*
 * Offers a serial port (one of PortCount names) and a baud rate, preselected from the settings
 * file, and writes both back on OK. Where Settings::portMappingUsed() holds, a third list shows,
 * for the chosen port, a standard entry followed by each device in m_devices, and OK writes the
 * chosen device path as that port's mapping. showDevicesOfPort rebuilds that list: retranslate
 * calls it with keepChoice true, and a port change calls it with keepChoice false. The port signal
 * is connected only after the stored indexes are set, so the first fill comes from retranslate and
 * not from that signal.
 */
#include "ui/tfrm_set_com.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include "shell/platform.h"
#include "shell/settings.h"
#include "ui/dialog_buttons.h"
#include "ui/translated_message_box.h"

namespace {
// The port list gets one item per index, 0 to PortCount - 1, and the item index is the value
// stored as the port.
constexpr int PortCount = 16;
}

// Copies each port Qt reports into a SerialDeviceInfo; the device list is built from this unless
// the caller passes its own list.
QList<SerialDeviceInfo> TfrmSetCOM::systemSerialDevices()
{
    QList<SerialDeviceInfo> devices;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& p : ports)
        devices.append({p.portName(), p.systemLocation(), p.description(), p.serialNumber()});
    return devices;
}

TfrmSetCOM::TfrmSetCOM(const QString& settingsFile, QWidget* parent, std::optional<QList<SerialDeviceInfo>> devices)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("frmSetCOM"));

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    m_portLabel = new QLabel(m_group);
    m_portLabel->setObjectName(QStringLiteral("Label1"));
    m_baudLabel = new QLabel(m_group);
    m_baudLabel->setObjectName(QStringLiteral("Label2"));

    ComboBox1 = new QComboBox(m_group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (int i = 0; i < PortCount; ++i)
        ComboBox1->addItem(Settings::portName(i));
    ComboBox2 = new QComboBox(m_group);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("9600"), QStringLiteral("19200")});
    m_deviceLabel = new QLabel(m_group);
    m_deviceLabel->setObjectName(QStringLiteral("labDevice"));
    cbDevice = new QComboBox(m_group);
    cbDevice->setObjectName(QStringLiteral("cbDevice"));
    cbDevice->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    const DialogButtons buttons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;

    auto* grid = new QGridLayout(m_group);
    grid->addWidget(m_portLabel, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(m_baudLabel, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(m_deviceLabel, 2, 0);
    grid->addWidget(cbDevice, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* col = new QVBoxLayout(this);
    col->addWidget(m_group);
    col->addLayout(buttons.row);

    // An index outside a list selects nothing.
    const Settings settings(m_settingsFile);
    const int port = settings.commPort();
    // A stored port of 16 or more, or a negative one, leaves the list with no choice rather than a
    // clamped one.
    ComboBox1->setCurrentIndex(port >= 0 && port < ComboBox1->count() ? port : -1);
    const int baud = settings.bautrate();
    ComboBox2->setCurrentIndex(baud >= 0 && baud < ComboBox2->count() ? baud : -1);

    // Windows names the port itself; there is nothing to map.
    m_mapped = Settings::portMappingUsed();
    m_deviceLabel->setVisible(m_mapped);
    cbDevice->setVisible(m_mapped);
    if (m_mapped)
        m_devices = devices ? *devices : systemSerialDevices();
    // Passing false makes each new port show its own stored mapping, not the device chosen for the
    // previous port.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { showDevicesOfPort(false); });

    retranslate();
    // The size is fixed, and at least 260 pixels wide even if the layout asks for less.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
}

QString TfrmSetCOM::baudChoice() const
{
    // Returns an empty string, not the first item, when the stored baud index was out of range and
    // nothing was picked.
    return ComboBox2->currentIndex() < 0 ? QString() : ComboBox2->currentText();
}

QString TfrmSetCOM::standardDeviceText() const
{
    const int port = ComboBox1->currentIndex();
    // The zero-based port index is widened and shifted by one, so index 0 asks
    // Platform::serialDevice for device number 1.
    return tr("standard (%1)").arg(Platform::serialDevice(static_cast<qint64>(port) + 1, QString()));
}

void TfrmSetCOM::showDevicesOfPort(bool keepChoice)
{
    if (!m_mapped)
        return;
    // Nothing listed yet (the dialog is being made): the stored entry.
    keepChoice = keepChoice && cbDevice->currentIndex() >= 0;
    const QString chosen = keepChoice ? cbDevice->currentData().toString() : QString();
    // Blocks cbDevice's signals while it is cleared and refilled, so the intermediate index
    // changes are not emitted.
    const QSignalBlocker block(cbDevice);
    cbDevice->clear();
    const int port = ComboBox1->currentIndex();
    // With no port chosen the device list stays empty and disabled.
    cbDevice->setEnabled(port >= 0);
    if (port < 0)
        return;
    // The standard entry always sits at index 0 with empty data, so an empty stored mapping
    // selects it.
    cbDevice->addItem(standardDeviceText(), QString());
    for (const SerialDeviceInfo& d : std::as_const(m_devices)) {
        QString text = d.name;
        if (!d.description.isEmpty())
            text += QStringLiteral(" - ") + d.description;
        if (!d.serialNumber.isEmpty())
            text += QStringLiteral(" ") + tr("(serial number %1)").arg(d.serialNumber);
        cbDevice->addItem(text, d.location);
        // The tooltip shows the path that is opened, since the visible text shows only name,
        // description and serial number.
        cbDevice->setItemData(cbDevice->count() - 1, d.location, Qt::ToolTipRole);
    }
    // A stored device the system does not report now (an unplugged adapter, a
    // pseudo-terminal) stays listed, so OK keeps it.
    const QString stored = keepChoice ? chosen : Settings(m_settingsFile).portMapping(port);
    // Example: a stored "/dev/ttyS9" that no listed device carries gives -1, so it is appended
    // with the path as its text and selected.
    int index = stored.isEmpty() ? 0 : cbDevice->findData(stored);
    if (index < 0) {
        cbDevice->addItem(stored, stored);
        index = cbDevice->count() - 1;
    }
    cbDevice->setCurrentIndex(index);
}

void TfrmSetCOM::accept()
{
    Settings settings(m_settingsFile);
    // Written before the dialog closes; the command reads them back for the reopen.
    if (!settings.setCommPort(ComboBox1->currentIndex()) || !settings.setBautrate(ComboBox2->currentIndex())) {
        TranslatedMessageBox::error(this, settings.errorString());
        return;
    }
    const int port = ComboBox1->currentIndex();
    // The device is written only for a chosen port and a chosen device.
    if (m_mapped && port >= 0 && cbDevice->currentIndex() >= 0) {
        // Only a change is written: an untouched port gets no empty entry.
        const QString device = cbDevice->currentData().toString();
        // Choosing the standard entry, whose data is empty, for a port whose mapping already reads
        // empty compares equal and writes nothing.
        if (device != settings.portMapping(port) && !settings.setPortMapping(port, device)) {
            TranslatedMessageBox::error(this, settings.errorString());
            return;
        }
    }
    QDialog::accept();
}

void TfrmSetCOM::retranslate()
{
    setWindowTitle(tr("setup"));
    m_group->setTitle(tr("COM port settings"));
    m_portLabel->setText(tr("port:"));
    m_baudLabel->setText(tr("baud rate:"));
    m_deviceLabel->setText(tr("device:"));
    // Rebuilding the list here translates the standard entry's text while keeping the device
    // picked so far.
    showDevicesOfPort(true);
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

void TfrmSetCOM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred on the screen, not on its owner.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmSetCOM::changeEvent(QEvent* e)
{
    // Texts are set again before the base class sees the event.
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(e);
}
