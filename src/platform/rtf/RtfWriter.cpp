/*
 * Turns a QTextDocument into one RTF string. Writer walks each block and its fragments. It writes
 * paragraph properties only where they change, full character properties before every fragment,
 * and a hyperlink field around each stretch of fragments that share an anchor. Fonts and colours
 * are numbered as the body uses them, so the header with their tables is built after the body and
 * put in front of it.
 */
#include "platform/rtf/Rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>
#include <utility>

namespace {

// Twips: 20 per point, rounded, so 7.5 pt gives 150.
int Twips(qreal points) { return int(std::lround(points * 20)); }

struct RunStyle
{
    QString family;
    qreal size = 10;
    bool bold = false, italic = false, underline = false, strike = false;
    QColor color; // invalid: the automatic colour
};

// Each property comes from the format only where the format sets it, else from the base font. Bold
// means a weight of at least DemiBold, so a Medium weight is written as plain.
RunStyle StyleOf(const QTextCharFormat &format, const QFont &base)
{
    RunStyle s;
    const QStringList families = format.fontFamilies().toStringList();
    s.family = families.isEmpty() ? base.family() : families.first();
    // The size falls back to the base font's, then to 10 when neither is positive (a font sized in
    // pixels reports -1 points).
    s.size = format.fontPointSize() > 0 ? format.fontPointSize() : base.pointSizeF();
    if (s.size <= 0)
        s.size = 10;
    s.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                         : base.bold();
    s.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base.italic();
    s.underline =
        format.hasProperty(QTextFormat::TextUnderlineStyle) ? format.fontUnderline()
                                                            : base.underline();
    s.strike = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut()
                                                              : base.strikeOut();
    // Without a foreground brush the colour stays invalid, which ColorIndex maps to 0, so no \cf
    // is written.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        s.color = format.foreground().color();
    return s;
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document) : m_doc(document) {}

    QString Run()
    {
        const QFont base = m_doc.defaultFont();
        // The default font is registered first so that it is \f0, matching \deff0 in the header.
        FontIndex(base.family());
        QString body;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            body += ParagraphStart(block);
            QString link; // the hyperlink whose result the runs are written into
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                const QString href = format.isAnchor() ? format.anchorHref() : QString();
                // A change of target closes the open field's three groups (the inner group,
                // \fldrslt and \field) before any new field opens. Adjacent fragments with one
                // href therefore share a single field.
                if (href != link) {
                    if (!link.isEmpty())
                        body += QStringLiteral("}}}");
                    if (!href.isEmpty())
                        body += HyperlinkStart(href);
                    link = href;
                }
                body += RunProps(StyleOf(format, base)) + Escaped(fragment.text());
            }
            // A field still open at the block's end is closed here, so no field spans a \par.
            if (!link.isEmpty())
                body += QStringLiteral("}}}");
            // \par separates blocks and is not written after the last one: three blocks give two.
            if (block.next().isValid())
                body += QStringLiteral("\\par\r\n");
        }
        QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
        for (int i = 0; i < m_fonts.size(); ++i)
            head += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(Escaped(m_fonts[i]));
        // The empty first entry is colour 0, the automatic colour, which is why ColorIndex returns
        // i + 1.
        head += QStringLiteral("}\r\n{\\colortbl ;");
        for (const QColor &c : m_colors)
            head += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green())
                        .arg(c.blue());
        head += QStringLiteral("}\r\n\\viewkind4");
        return head + body + QStringLiteral("}");
    }

private:
    int FontIndex(const QString &family)
    {
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            m_fonts.append(family);
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }
    int ColorIndex(const QColor &color)
    {
        if (!color.isValid())
            return 0;
        const QColor rgb = color.toRgb();
        // Colours are compared by rgb(), which ignores alpha, so two colours that differ only in
        // alpha share one entry.
        for (int i = 0; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == rgb.rgb())
                return i + 1;
        m_colors.append(rgb);
        return int(m_colors.size());
    }

    // An RTF paragraph keeps the properties of the one before it until \pard,
    // so they are written only where they change: repeating a long tab-stop
    // list in every paragraph would multiply the document.
    QString ParagraphStart(const QTextBlock &block)
    {
        bool changed = false;
        // A new format index only recomputes the text. Two formats that produce the same
        // properties still count as unchanged and write no \pard.
        if (block.blockFormatIndex() != m_lastFormatIndex) {
            m_lastFormatIndex = block.blockFormatIndex();
            QString props = ParagraphProps(block);
            changed = props != m_lastProps;
            m_lastProps = std::move(props);
        }
        // The bullet as text for readers that do not know \pn, in every paragraph.
        const QString bullet =
            block.textList() ? QStringLiteral("{\\pntext\\'B7\\tab}") : QString();
        // \pard clears the previous paragraph's properties before they are written in full.
        return changed ? QStringLiteral("\\pard") + bullet + m_lastProps : bullet;
    }

    static QString ParagraphProps(const QTextBlock &block)
    {
        const QTextBlockFormat f = block.blockFormat();
        QString s;
        // Groups first: a blank after a group's brace would be text.
        if (block.textList())
            s += QStringLiteral("{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}");
        // Centre wins over everything. Right or Trailing counts only without Left. Right|Left with
        // no justify bit falls through to \ql.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            s += QStringLiteral("\\qc");
        else if (a & (Qt::AlignRight | Qt::AlignTrailing) && !(a & Qt::AlignLeft))
            s += QStringLiteral("\\qr");
        else if (a & Qt::AlignJustify)
            s += QStringLiteral("\\qj");
        else
            s += QStringLiteral("\\ql"); // ends the groups above with a control word
        if (f.textIndent() != 0)
            s += QStringLiteral("\\fi%1").arg(Twips(f.textIndent()));
        if (f.leftMargin() != 0)
            s += QStringLiteral("\\li%1").arg(Twips(f.leftMargin()));
        if (f.rightMargin() != 0)
            s += QStringLiteral("\\ri%1").arg(Twips(f.rightMargin()));
        for (const QTextOption::Tab &tab : f.tabPositions())
            s += QStringLiteral("\\tx%1").arg(Twips(tab.position));
        // The space ends the last control word, so text that starts with a digit or letter is not
        // read as part of it.
        return s + QLatin1Char(' ');
    }

    QString RunProps(const RunStyle &r)
    {
        // \plain resets every character property, so nothing carries over from the previous run.
        // \fs counts half-points: 10.5 pt gives \fs21.
        QString s = QStringLiteral("\\plain\\f%1\\fs%2").arg(FontIndex(r.family))
                        .arg(int(std::lround(r.size * 2)));
        if (r.bold)
            s += QStringLiteral("\\b");
        if (r.italic)
            s += QStringLiteral("\\i");
        if (r.underline)
            s += QStringLiteral("\\ul");
        if (r.strike)
            s += QStringLiteral("\\strike");
        const int color = ColorIndex(r.color);
        if (color > 0)
            s += QStringLiteral("\\cf%1").arg(color);
        return s + QLatin1Char(' ');
    }

    // A hyperlink is a field whose last result is the link's text; the result
    // group stays open for the runs. Its target is quoted as field
    // instructions quote, a backslash before a quote or a backslash.
    static QString HyperlinkStart(const QString &href)
    {
        auto quoted = [](const QString &text) {
            QString s = text;
            s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            s.replace(QLatin1Char('"'), QLatin1String("\\\""));
            return QLatin1Char('"') + s + QLatin1Char('"');
        };
        // A target starting with "#" is a bookmark in the same document: \l, with the "#" dropped.
        const QString instruction = href.startsWith(QLatin1Char('#'))
                                        ? QStringLiteral("HYPERLINK \\l ") + quoted(href.mid(1))
                                        : QStringLiteral("HYPERLINK ") + quoted(href);
        // The quoted instruction is escaped once more for RTF, so one backslash in href ends up as
        // four in the output.
        return QStringLiteral("{\\field{\\*\\fldinst{") + Escaped(instruction) +
               QStringLiteral("}}{\\fldrslt{");
    }

    static QString Escaped(const QString &text)
    {
        QString s;
        for (const QChar ch : text) {
            const ushort c = ch.unicode();
            if (c == '\\')
                s += QStringLiteral("\\\\");
            // A brace as a hex escape: the document's own braces then always
            // balance, which is how a memo is recognised as RTF.
            else if (c == '{' || c == '}')
                s += QStringLiteral("\\'%1").arg(c, 2, 16);
            else if (c == '\t')
                s += QStringLiteral("\\tab ");
            else if (c == 0x2028 || c == '\n')
                s += QStringLiteral("\\line ");
            else if (c == 0xA0)
                s += QStringLiteral("\\~");
            else if (c == '\r')
                continue;
            else if (c < 0x20)
                s += QStringLiteral("\\'%1").arg(c, 2, 16, QLatin1Char('0'));
            else if (c < 0x80)
                s += ch;
            else
                s += QStringLiteral("\\u%1?").arg(int(short(c)));
        }
        return s;
    }

    // Only referenced, so the document must outlive the Writer.
    const QTextDocument &m_doc;
    // -1 matches no block format index, so the first block always writes its properties.
    int m_lastFormatIndex = -1;
    QString m_lastProps;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

// A fresh Writer for each call starts with empty font and colour tables and no earlier paragraph.
QString WriteRtf(const QTextDocument &document)
{
    return Writer(document).Run();
}
