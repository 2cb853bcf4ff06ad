#include "platform/rtf/Rtf.h"
#include "platform/rtf/Bullets.h"
#include "platform/text/TextCodec.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <vector>

namespace {

enum class Dest { Text, FontTable, ColorTable, Bullet, Skip };

// A paragraph keeps its first 32 tab stops, as rich edit controls do; the
// rest are dropped. Qt lays every paragraph out with its whole list, so
// thousands of stops inherited by thousands of paragraphs would cost their
// product.
constexpr int MaxTabStops = 32;

struct CharState
{
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;
};

struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    int firstIndent = 0, leftIndent = 0, rightIndent = 0; // twips
    QList<int> tabs;                                      // twips
    bool bullet = false;

    // Cheap for the paragraphs that inherit their properties: their tab
    // lists share one buffer, which QList compares by address first.
    bool operator==(const ParaState &other) const
    {
        return align == other.align && firstIndent == other.firstIndent &&
               leftIndent == other.leftIndent && rightIndent == other.rightIndent &&
               bullet == other.bullet && tabs == other.tabs;
    }
};

struct Group
{
    Dest dest = Dest::Text;
    CharState chars;
    int uc = 1;
};

struct Run
{
    QString text;
    CharState chars;
};

struct Paragraph
{
    ParaState para;
    std::vector<Run> runs;
};

class Reader
{
public:
    explicit Reader(const QString &rtf) : m_src(rtf) {}

    void Parse()
    {
        m_paragraphs.emplace_back();
        Group root;
        std::vector<Group> stack{root};
        const qsizetype n = m_src.size();
        while (m_pos < n) {
            const QChar ch = m_src[m_pos];
            if (ch == '{') {
                ++m_pos;
                FlushBytes(stack.back());
                m_skipChars = 0;
                stack.push_back(stack.back());
                m_groupStart = true;
                continue;
            }
            if (ch == '}') {
                ++m_pos;
                FlushBytes(stack.back());
                m_skipChars = 0;
                if (stack.back().dest == Dest::FontTable)
                    EndFontEntry();
                if (stack.size() > 1)
                    stack.pop_back();
                m_groupStart = false;
                continue;
            }
            if (ch == '\\') {
                ControlWord(stack);
                m_groupStart = false;
                continue;
            }
            ++m_pos;
            m_groupStart = false;
            if (ch == '\r' || ch == '\n')
                continue;
            if (m_skipChars > 0) {
                --m_skipChars;
                continue;
            }
            FlushBytes(stack.back());
            Text(stack.back(), QString(ch));
        }
        FlushBytes(stack.back());
    }

    // The document is built as one load: no undo steps, and its layout runs
    // once at the end instead of after every insertion.
    void Build(QTextDocument &doc) const
    {
        const bool undo = doc.isUndoRedoEnabled();
        doc.setUndoRedoEnabled(false);
        doc.clear();
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        QTextList *list = nullptr;
        const ParaState *lastPara = nullptr;
        QTextBlockFormat bf;
        for (const Paragraph &p : m_paragraphs) {
            // Paragraphs that share their properties share one format, made once.
            if (!lastPara || !(p.para == *lastPara))
                bf = BlockFormat(p.para);
            lastPara = &p.para;
            if (&p == &m_paragraphs.front())
                cursor.setBlockFormat(bf);
            else
                cursor.insertBlock(bf, QTextCharFormat());
            if (p.para.bullet)
                AddDiscBullet(cursor.block(), list);
            else
                list = nullptr;
            for (const Run &r : p.runs)
                cursor.insertText(r.text, CharFormat(r.chars));
        }
        cursor.endEditBlock();
        doc.setUndoRedoEnabled(undo);
    }

private:
    static QTextBlockFormat BlockFormat(const ParaState &para)
    {
        QTextBlockFormat bf;
        bf.setAlignment(para.align);
        bf.setTextIndent(para.firstIndent / 20.0);
        bf.setLeftMargin(para.leftIndent / 20.0);
        bf.setRightMargin(para.rightIndent / 20.0);
        QList<QTextOption::Tab> tabs;
        tabs.reserve(para.tabs.size());
        for (int t : para.tabs)
            tabs.append(QTextOption::Tab(t / 20.0, QTextOption::LeftTab));
        bf.setTabPositions(tabs);
        return bf;
    }

    QTextCharFormat CharFormat(const CharState &c) const
    {
        QTextCharFormat f;
        const QString family = m_fonts.value(c.font >= 0 ? c.font : m_defaultFont);
        if (!family.isEmpty())
            f.setFontFamilies(QStringList{family});
        if (c.halfPoints > 0)
            f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        // Entry 0 of the colour table is the automatic colour.
        if (c.color > 0 && c.color < m_colors.size() && m_colors[c.color].isValid())
            f.setForeground(m_colors[c.color]);
        return f;
    }

    void Text(Group &g, const QString &text)
    {
        switch (g.dest) {
        case Dest::Text: {
            std::vector<Run> &runs = m_paragraphs.back().runs;
            const CharState &c = g.chars;
            if (!runs.empty() && SameChars(runs.back().chars, c))
                runs.back().text += text;
            else
                runs.push_back(Run{text, c});
            break;
        }
        case Dest::FontTable:
            m_fontName += text;
            if (text == QLatin1String(";"))
                EndFontEntry();
            break;
        case Dest::ColorTable:
            if (text == QLatin1String(";")) {
                m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            break;
        default:
            break;
        }
    }

    static bool SameChars(const CharState &a, const CharState &b)
    {
        return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold
               && a.italic == b.italic && a.underline == b.underline && a.strike == b.strike
               && a.color == b.color;
    }

    void EndFontEntry()
    {
        QString name = m_fontName.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, name.trimmed());
        m_fontName.clear();
        m_fontNumber = -1;
    }

    // Bytes of \'hh escapes, decoded together so that multi-byte UTF-8 reads whole.
    void FlushBytes(Group &g)
    {
        if (m_bytes.isEmpty())
            return;
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        const QString text = m_codePage == 65001 ? QString::fromUtf8(bytes)
                                                 : DecodeWindows1252(bytes);
        Text(g, text);
    }

    void NewParagraph(Group &g)
    {
        FlushBytes(g);
        if (g.dest != Dest::Text)
            return;
        Paragraph next;
        next.para = m_paragraphs.back().para;
        m_paragraphs.push_back(next);
    }

    void ControlWord(std::vector<Group> &stack)
    {
        Group &g = stack.back();
        const qsizetype n = m_src.size();
        ++m_pos; // the backslash
        if (m_pos >= n)
            return;
        const QChar ch = m_src[m_pos];
        if (!ch.isLetter() || ch.unicode() > 127) {
            ++m_pos;
            Symbol(g, ch);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < n && m_src[m_pos].unicode() < 128 && m_src[m_pos].isLetter())
            ++m_pos;
        const QString word = m_src.mid(start, m_pos - start);
        bool hasParam = false;
        int param = 0;
        const qsizetype numStart = m_pos;
        if (m_pos < n && (m_src[m_pos] == '-' || m_src[m_pos].isDigit())) {
            ++m_pos;
            while (m_pos < n && m_src[m_pos].isDigit() && m_pos - numStart < 10)
                ++m_pos;
            param = m_src.mid(numStart, m_pos - numStart).toInt(&hasParam);
        }
        if (m_pos < n && m_src[m_pos] == ' ')
            ++m_pos;
        const bool groupStart = m_groupStart;
        m_groupStart = false;

        if (m_skipChars > 0 && word != QLatin1String("u")) {
            --m_skipChars;
            return;
        }
        if (word != QLatin1String("u"))
            FlushBytes(g);
        Word(stack, word, hasParam, param, groupStart);
    }

    void Symbol(Group &g, QChar ch)
    {
        if (ch == '\'') {
            const QString hex = m_src.mid(m_pos, 2);
            auto isHex = [](QChar c) { return c.unicode() < 128 && isxdigit(c.unicode()); };
            bool ok = hex.size() == 2 && isHex(hex[0]) && isHex(hex[1]);
            const int value = ok ? hex.toInt(nullptr, 16) : 0;
            if (ok)
                m_pos += 2;
            if (m_skipChars > 0) {
                --m_skipChars;
                return;
            }
            if (ok)
                m_bytes.append(char(value));
            return;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        FlushBytes(g);
        if (ch == '*') {
            m_starred = true;
            if (g.dest == Dest::Text)
                g.dest = Dest::Skip;
            return;
        }
        switch (ch.unicode()) {
        case '\\':
        case '{':
        case '}':
            Text(g, QString(ch));
            break;
        case '~':
            Text(g, QString(QChar(0xA0)));
            break;
        case '_':
            Text(g, QString(QChar(0x2011)));
            break;
        case '\r':
        case '\n':
            NewParagraph(g);
            break;
        default: // \- (optional hyphen) and unknown symbols
            break;
        }
    }

    void Word(std::vector<Group> &stack, const QString &w, bool hasParam, int p, bool groupStart)
    {
        Group &g = stack.back();
        const bool on = !hasParam || p != 0;
        ParaState &para = m_paragraphs.back().para;

        // Destinations.
        if (groupStart || m_starred) {
            const bool starred = m_starred;
            m_starred = false;
            if (w == QLatin1String("fonttbl")) {
                g.dest = Dest::FontTable;
                return;
            }
            if (w == QLatin1String("colortbl")) {
                g.dest = Dest::ColorTable;
                return;
            }
            if (w == QLatin1String("pn")) {
                g.dest = Dest::Bullet;
                return;
            }
            static const QStringList skipped{
                "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr",
                "footerl", "footerr", "footnote", "pntext", "listtable", "listoverridetable",
                "object", "field", "fldinst", "themedata", "colorschememapping", "latentstyles",
                "rsidtbl", "generator", "xmlnstbl", "mmathPr", "datastore", "filetbl",
                "revtbl", "listtext", "bkmkstart", "bkmkend", "nonshppict", "shp"};
            if (starred) {
                g.dest = Dest::Skip;
                return;
            }
            if (skipped.contains(w)) {
                g.dest = Dest::Skip;
                return;
            }
        }
        if (g.dest == Dest::Skip)
            return;
        if (g.dest == Dest::Bullet) {
            if (w == QLatin1String("pnlvlblt"))
                para.bullet = true;
            return;
        }
        if (g.dest == Dest::FontTable) {
            if (w == QLatin1String("f") && hasParam)
                m_fontNumber = p;
            return;
        }
        if (g.dest == Dest::ColorTable) {
            if (w == QLatin1String("red"))
                m_red = qBound(0, p, 255), m_colorSet = true;
            else if (w == QLatin1String("green"))
                m_green = qBound(0, p, 255), m_colorSet = true;
            else if (w == QLatin1String("blue"))
                m_blue = qBound(0, p, 255), m_colorSet = true;
            return;
        }

        CharState &c = g.chars;
        if (w == QLatin1String("par") || w == QLatin1String("sect") || w == QLatin1String("page")
            || w == QLatin1String("row"))
            NewParagraph(g);
        else if (w == QLatin1String("line"))
            Text(g, QString(QChar(0x2028)));
        else if (w == QLatin1String("tab") || w == QLatin1String("cell"))
            Text(g, QStringLiteral("\t"));
        else if (w == QLatin1String("u") && hasParam) {
            FlushBytes(g);
            Text(g, QString(QChar(ushort(p < 0 ? p + 65536 : p))));
            m_skipChars = g.uc;
        } else if (w == QLatin1String("uc") && hasParam)
            g.uc = qMax(0, p);
        else if (w == QLatin1String("ansicpg") && hasParam)
            m_codePage = p;
        else if (w == QLatin1String("deff") && hasParam)
            m_defaultFont = p;
        else if (w == QLatin1String("pard")) {
            para = ParaState();
        } else if (w == QLatin1String("plain")) {
            c = CharState();
        } else if (w == QLatin1String("b"))
            c.bold = on;
        else if (w == QLatin1String("i"))
            c.italic = on;
        else if (w == QLatin1String("ul"))
            c.underline = on;
        else if (w == QLatin1String("ulnone"))
            c.underline = false;
        else if (w == QLatin1String("strike"))
            c.strike = on;
        else if (w == QLatin1String("f") && hasParam)
            c.font = p;
        else if (w == QLatin1String("fs") && hasParam)
            c.halfPoints = p > 0 ? p : 24;
        else if (w == QLatin1String("cf") && hasParam)
            c.color = p;
        else if (w == QLatin1String("ql"))
            para.align = Qt::AlignLeft;
        else if (w == QLatin1String("qc"))
            para.align = Qt::AlignHCenter;
        else if (w == QLatin1String("qr"))
            para.align = Qt::AlignRight;
        else if (w == QLatin1String("qj"))
            para.align = Qt::AlignJustify;
        else if (w == QLatin1String("fi") && hasParam)
            para.firstIndent = p;
        else if (w == QLatin1String("li") && hasParam)
            para.leftIndent = p;
        else if (w == QLatin1String("ri") && hasParam)
            para.rightIndent = p;
        else if (w == QLatin1String("tx") && hasParam && para.tabs.size() < MaxTabStops)
            para.tabs.append(p);
        else if (w == QLatin1String("bullet"))
            Text(g, QString(QChar(0x2022)));
        else if (w == QLatin1String("emdash"))
            Text(g, QString(QChar(0x2014)));
        else if (w == QLatin1String("endash"))
            Text(g, QString(QChar(0x2013)));
        else if (w == QLatin1String("lquote"))
            Text(g, QString(QChar(0x2018)));
        else if (w == QLatin1String("rquote"))
            Text(g, QString(QChar(0x2019)));
        else if (w == QLatin1String("ldblquote"))
            Text(g, QString(QChar(0x201C)));
        else if (w == QLatin1String("rdblquote"))
            Text(g, QString(QChar(0x201D)));
        // Every other control word is skipped.
    }

    const QString &m_src;
    qsizetype m_pos = 0;
    bool m_groupStart = false;
    bool m_starred = false;
    int m_skipChars = 0;
    int m_codePage = 1252;
    int m_defaultFont = 0;
    QByteArray m_bytes;
    QHash<int, QString> m_fonts;
    QString m_fontName;
    int m_fontNumber = -1;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

public:
    std::vector<Paragraph> m_paragraphs;
};

} // namespace

bool ReadRtf(const QString &rtf, QTextDocument &document)
{
    qsizetype start = 0;
    while (start < rtf.size() && rtf[start].unicode() <= 32)
        ++start;
    if (!rtf.mid(start, 5).startsWith(QLatin1String("{\\rtf")))
        return false;
    const QString source = rtf.mid(start);
    Reader reader(source);
    reader.Parse();
    reader.Build(document);
    return true;
}
