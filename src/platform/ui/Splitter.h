#pragma once

#include <QColor>
#include <QSplitter>
#include <QSplitterHandle>

// The splitter bar of the main window: a coloured bar with a grip of 15 dots,
// starting two steps before the bar's centre (the grip is not centred).
class TSplitterHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    TSplitterHandle(Qt::Orientation orientation, QSplitter *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit TSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

    static QColor SkyBlue() { return QColor(166, 202, 240); }

protected:
    QSplitterHandle *createHandle() override;
};
