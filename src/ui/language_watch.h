#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

// Calls `f` whenever the object it filters hears of a language change, for the parts of the
// windows that are not widgets of their own (menu commands added to another window).
class LanguageWatch : public QObject
{
public:
    LanguageWatch(QObject* parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            m_f();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_f;
};
