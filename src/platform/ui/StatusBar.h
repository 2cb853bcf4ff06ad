#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QLabel;

// A status bar of fixed-width panels, laid out left to right as the program
// sets their widths (the first panel's width is set on every resize).
class TStatusBar : public QFrame
{
    Q_OBJECT

public:
    enum class Bevel { Lowered, Raised };

    explicit TStatusBar(QWidget *parent = nullptr);

    // objectName of the panel's label; empty names get "panelN".
    void AddPanel(const QString &name, int width, Bevel bevel, const QString &text = QString());
    int PanelCount() const { return int(m_panels.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);
    // Widens a panel where the longest of the texts it shows needs more room.
    void FitPanelToTexts(int index, const QStringList &texts);
    QLabel *Panel(int index) const;

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Relayout();
    struct PanelInfo
    {
        QLabel *label;
        int width;
    };
    QList<PanelInfo> m_panels;
};
