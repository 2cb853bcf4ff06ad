#pragma once

#include "platform/imaging/WICImage.h"
#include "platform/imaging/WICImageLoad.h"

#include <QByteArray>
#include <QImage>
#include <QObject>

class QLabel;

// The picture of Image1: kept whole and shown scaled to fit the label in both
// directions with its aspect ratio, rescaled whenever the label is resized.
// A picture that takes long to decode is loaded while the window goes on
// serving its events; until it is whole the label shows none, under a busy
// cursor, so nothing ever sees half a picture.
class TPictureView : public QObject
{
    Q_OBJECT

public:
    explicit TPictureView(QLabel *label);

    // Shows a decoded picture; a load still running is abandoned.
    void Assign(const TWICImage &picture);
    // Shows none; a load still running is abandoned.
    void Clear();
    // Shows the picture of the bytes. True when that is done at once (also
    // when it already shows them): Shown() holds it, or is empty when the
    // bytes are no picture. False while it loads: loadEnded() follows, and
    // the same bytes asked for again meanwhile leave the load running.
    bool Load(const QByteArray &bytes);
    bool Loading() const { return m_loader.Busy(); }
    // Ends a running load with no picture shown; loadEnded() does not follow.
    void Abandon();
    // The picture of the bytes: the one shown, the one loading (finished
    // here first), or else one decoded now. EInvalidGraphic when they hold none.
    TWICImage PictureOf(const QByteArray &bytes);

    const TWICImage &Shown() const { return m_shown; }
    bool Empty() const { return m_shown.Empty(); }
    const QImage &Picture() const { return m_shown.Image(); }
    TWICImageLoad &Loader() { return m_loader; }

signals:
    void loadEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Show(const TWICImage &picture);
    void Loaded();
    void Rescale();

    QLabel *m_label;
    TWICImageLoad m_loader;
    QByteArray m_bytes; // whose picture is shown or loading; null when none
    TWICImage m_shown;
};
