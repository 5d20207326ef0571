/*
 * Shows the program's modal About box, which carries a thin two-colour strip that animates while
 * the box is the active window. FlashColor moves a phase forward on each tick of its own timer and
 * paints a bar whose split point follows that phase. Tabout starts the strip when its window is
 * activated and stops it when the window is deactivated. The box closes only through its button:
 * closeBox sets a flag, stops the strip, keeps serving events for a short pause, then ends the
 * dialog, and reject passes the request on only once that flag is set. showAbout builds the box on
 * the stack, centres it over its owner and runs it modally.
 */
#include "ui/tabout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/tfrm_comm.h"

namespace {
// The strip's height in pixels; the constructor fixes the widget to it.
constexpr int StripHeight = 5;
// Together with StripStep this moves the phase 0.05 every 40 ms, so one full cycle of 2 takes 40
// ticks, 1.6 seconds.
constexpr int StripStepMs = 40;
constexpr qreal StripStep = 0.05;
} // namespace

FlashColor::FlashColor(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("FlashColor1"));
    setFixedHeight(StripHeight);
    m_timer->setInterval(StripStepMs);
    // Each tick adds StripStep, wraps the phase back into 0..2 and repaints; for example, 1.98 +
    // 0.05 = 2.03 becomes 0.03.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase += StripStep;
        if (m_phase > 2)
            m_phase -= 2;
        update();
    });
}

// m_second fills the part left of the split and m_first the rest; the repaint shows new colours
// even while the timer is stopped.
void FlashColor::setColors(const QColor& first, const QColor& second)
{
    m_first = first;
    m_second = second;
    update();
}

void FlashColor::start()
{
    m_timer->start();
}

void FlashColor::stop()
{
    m_timer->stop();
}

bool FlashColor::isRunning() const
{
    return m_timer->isActive();
}

void FlashColor::paintEvent(QPaintEvent*)
{
    // The second colour sweeps in from the left, then the first sweeps back over it.
    QPainter p(this);
    // Folds the 0..2 phase into a sweep that rises from 0 to 1 and falls back: phase 0.5 and phase
    // 1.5 both give 0.5.
    const qreal sweep = m_phase <= 1 ? m_phase : 2 - m_phase;
    // At width 300 and sweep 0.25 the split is 75, so pixels 0..74 take the second colour and
    // 75..299 the first.
    const int split = qRound(width() * sweep);
    p.fillRect(QRect(0, 0, split, height()), m_second);
    p.fillRect(QRect(split, 0, width() - split, height()), m_first);
}

// CustomizeWindowHint with only WindowTitleHint leaves the title bar without its system buttons,
// in line with reject ignoring close requests.
Tabout::Tabout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("about"));
    setModal(true);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("Image1"));
    m_icon->setPixmap(TfrmComm::programIcon().pixmap(48, 48));
    m_name = new QLabel(QStringLiteral("Tamsel"), this);
    m_name->setObjectName(QStringLiteral("Label1"));
    QFont big = m_name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_name->setFont(big);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("Label2"));
    m_strip = new FlashColor(this);
    m_strip->setColors(QColor(0, 0, 128), Qt::white);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("Button1"));
    // With no auto-default button, Enter pressed in the box does not press Close.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &Tabout::closeBox);

    auto* top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_name);
    texts->addWidget(m_version);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(m_strip);
    col->addLayout(buttons);

    retranslate();
    // The version is set after the language, so it reads the same in both.
    m_version->setText(QStringLiteral("Ver 2.14"));
    // Fixed to the layout's hint, at least 300 pixels wide; the 0 height never enlarges the hinted
    // height.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

QString Tabout::versionText() const
{
    return m_version->text();
}

// Without an owner the box keeps the position the window system gives it.
void Tabout::showAbout(QWidget* owner)
{
    Tabout box(owner);
    if (owner) {
        const QRect frame = owner->frameGeometry();
        // The owner's frame centre minus the box's own centre puts the two centres together: a
        // frame centred at (600,400) and a 300×150 box, whose rect centre is (149,74), give
        // (451,326).
        box.move(frame.center() - box.rect().center());
    }
    box.exec();
}

void Tabout::retranslate()
{
    setWindowTitle(tr("About"));
    m_close->setText(tr("Close"));
}

void Tabout::closeBox()
{
    // A click that arrives while the pause below serves events returns here at once.
    if (m_closing)
        return;
    m_closing = true;
    m_strip->stop();
    // Steps of the strip already queued are served before the box goes, 100 ms in all.
    QApplication::processEvents();
    // Serving events between the sleeps lets the box keep repainting and handling input during the
    // pause.
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(10);
        QApplication::processEvents();
    }
    // done ends the dialog directly, so it does not pass through reject's flag check.
    done(QDialog::Rejected);
}

// m_closing is set only by closeBox, which ends the box with done, so requests that arrive here
// are dropped.
void Tabout::reject()
{
    // Escape and the window system's close request are ignored: only the button closes.
    if (m_closing)
        QDialog::reject();
}

// Escape is consumed here, so the base class's Escape handling, which would call reject, never
// runs.
void Tabout::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Activation restarts the timer from the phase where it was stopped; deactivation freezes the
// strip as it is.
bool Tabout::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        m_strip->start();
    else if (e->type() == QEvent::WindowDeactivate)
        m_strip->stop();
    return QDialog::event(e);
}

// Only the title and the button are retranslated; the version label is not touched.
void Tabout::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(e);
}
