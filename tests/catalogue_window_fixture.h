#pragma once

#include <memory>

#include <QTest>

#include "message_box_catcher.h"
#include "test_catalogue.h"
#include "window_checks.h"

// A catalogue window on a program directory of its own, shown as the clerk sees it, with the message
// boxes it opens answered and noted.
template <typename Window>
class CatalogueWindowFixture
{
protected:
    // A fresh program directory whose category file holds the text, and the window opened on it.
    void setUpCatalogue(const QString &categories)
    {
        m_catalogue = std::make_unique<TestCatalogue>();
        m_catalogue->writeCategories(categories);
        m_messages = std::make_unique<MessageBoxCatcher>();
        openWindow();
    }

    void tearDownCatalogue()
    {
        m_window.reset();
        m_messages.reset();
        m_catalogue.reset();
    }

    // Opens the window anew, on the files as they are now.
    void openWindow()
    {
        m_window.reset();
        m_window = std::make_unique<Window>(m_catalogue->paths());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    template <typename Control>
    Control *control(const QString &name) const
    {
        return controlOf<Control>(m_window.get(), name);
    }

    std::unique_ptr<TestCatalogue> m_catalogue;
    std::unique_ptr<MessageBoxCatcher> m_messages;
    std::unique_ptr<Window> m_window;
};
