#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button drawn from pictures: the normal picture, and one picture that serves both while the mouse is
// over it and while it is pressed. Raises clicked like any button. Its cursor and accessible name come
// from its form.
class PictureButton final : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString normalPicture READ normalPicture WRITE setNormalPicture)
    Q_PROPERTY(QString hoverPicture READ hoverPicture WRITE setHoverPicture)

public:
    explicit PictureButton(QWidget *parent = nullptr);

    QString normalPicture() const { return m_normalPath; }
    void setNormalPicture(const QString &path);
    QString hoverPicture() const { return m_hoverPath; }
    void setHoverPicture(const QString &path);

    // The picture the button shows in its present state.
    const QPixmap &currentPicture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_normalPath;
    QString m_hoverPath;
    QPixmap m_normal;
    QPixmap m_hover;
    bool m_hovered = false;
};
