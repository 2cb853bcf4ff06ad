#pragma once

#include <QImage>
#include <QObject>

class QLabel;

// The picture of Image1: kept whole and shown scaled to fit the label in both
// directions with its aspect ratio, rescaled whenever the label is resized.
class TPictureView : public QObject
{
    Q_OBJECT

public:
    explicit TPictureView(QLabel *label);

    void Assign(const QImage &picture);
    void Clear();
    bool Empty() const { return m_picture.isNull(); }
    const QImage &Picture() const { return m_picture; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Rescale();

    QLabel *m_label;
    QImage m_picture;
};
