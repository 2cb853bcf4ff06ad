#pragma once

#include "platform/imaging/PoolJob.h"
#include "platform/imaging/WICImage.h"
#include "platform/imaging/WICImageLoad.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>

class QLabel;

// The picture of Image1: kept whole and shown scaled to fit the label in both
// directions with its aspect ratio, rescaled whenever the label is resized.
// Every decode, and the scaling of a big picture, runs off the window's
// thread while the window goes on serving its events. Until a picture is
// whole the label shows none, under a busy cursor, so nothing ever sees half
// a picture.
class TPictureView : public QObject
{
    Q_OBJECT

public:
    explicit TPictureView(QLabel *label);

    // Shows a decoded picture; every decode still running is abandoned.
    void Assign(const TWICImage &picture);
    // Shows none; every decode still running is abandoned.
    void Clear();
    // Shows the picture of the bytes. True when that is done at once (also
    // when it already shows them): Shown() holds it, or is empty when the
    // bytes are no picture. False while it loads: loadEnded() follows, and
    // the same bytes asked for again meanwhile leave the load running.
    bool Load(const QByteArray &bytes);
    // Decodes the bytes of a file to import while the picture shown stays;
    // `ended` gets their picture, empty when they hold none: at once for bytes
    // that announce no picture, otherwise once they have decoded. It is not
    // called when the import is abandoned first.
    void Import(const QByteArray &bytes, std::function<void(const TWICImage &)> ended);
    // True while a picture decodes for this view, to show or to import.
    bool Loading() const { return m_loader.Busy() || m_importer.Busy(); }
    // Ends every running decode with no picture shown; neither loadEnded()
    // nor an import's `ended` follows.
    void Abandon();
    // Ends a running import only; the picture shown stays.
    void AbandonImport();
    // The format of the bytes for an export, without decoding them for it:
    // the verdict of this view's decode when one of these very bytes has
    // ended, otherwise what their header announces. EInvalidGraphic when
    // either says they hold no picture.
    TWICImageFormat FormatOf(const QByteArray &bytes) const;

    const TWICImage &Shown() const { return m_shown; }
    bool Empty() const { return m_shown.Empty(); }
    const QImage &Picture() const { return m_shown.Image(); }
    TWICImageLoad &Loader() { return m_loader; }
    TWICImageLoad &Importer() { return m_importer; }

signals:
    void loadEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Holds(const QByteArray &bytes) const;
    void Show(const TWICImage &picture);
    void Loaded();
    void Imported();
    void FollowLoading();
    void Rescale();
    void Scaled(const QImage &scaled);

    QLabel *m_label;
    TWICImageLoad m_loader;
    QByteArray m_bytes; // whose picture is shown or loading; null when none
    TWICImage m_shown;
    TWICImageLoad m_importer;
    std::function<void(const TWICImage &)> m_imported;
    // One scaling at a time, for the picture shown then; another follows
    // when the picture or the label changed meanwhile.
    TPoolJob<QImage> m_scaling;
    qint64 m_scalingKey = 0;
    bool m_scaleAgain = false;
};
