// Loaded into the real program by tst_program_start (LD_PRELOAD), so that the test sees what the clerk
// sees at start without any hook in the program: every message box shown is written, one JSON object a
// line, to the file that VORUZE_WATCH_FILE names, with its text, its buttons' texts and whether a window
// of the program stood exposed on the screen when the box came.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QWindow>

namespace {

class Watch final : public QObject
{
public:
    explicit Watch(const QString &path) : QObject(QCoreApplication::instance()), m_path(path) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                record(box);
        }
        return false;
    }

private:
    void record(const QMessageBox *box) const
    {
        bool windowExposed = false;
        for (const QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget != box && !qobject_cast<const QDialog *>(widget) && widget->isVisible()
                && widget->windowHandle() && widget->windowHandle()->isExposed())
                windowExposed = true;
        }
        QJsonArray buttons;
        for (const QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        const QJsonObject line { { QStringLiteral("text"), box->text() },
                                 { QStringLiteral("buttons"), buttons },
                                 { QStringLiteral("windowExposed"), windowExposed } };
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }

    QString m_path;
};

void startWatching()
{
    const QString path = qEnvironmentVariable("VORUZE_WATCH_FILE");
    if (!path.isEmpty())
        QCoreApplication::instance()->installEventFilter(new Watch(path));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatching)
