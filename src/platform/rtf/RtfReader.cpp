/*
 * Reads an RTF string in one pass into a list of paragraphs of styled runs, then builds a
 * QTextDocument from that list. Reader::Parse walks the characters with a stack of Group states:
 * each "{" pushes a copy of the top group and each "}" pops it, so settings made inside a group
 * end with it. Control words change the top group's destination or character state, or the current
 * paragraph's state. Text is routed by destination into runs, list text, field instructions, or
 * the font and colour tables. Bytes of \'hh escapes are buffered and decoded together by code
 * page, and Build runs only after Parse has finished.
 */
#include "platform/rtf/Rtf.h"
#include "platform/rtf/Bullets.h"
#include "platform/text/CodePage.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Where a group's text goes. A list's text (a number or bullet written for
// readers that do not build lists) belongs to its paragraph; a field's
// instruction is kept apart to find a hyperlink's target.
enum class Dest { Text, FontTable, ColorTable, Bullet, ListText, FieldInstruction, Skip };

// A paragraph keeps its first 32 tab stops, as rich edit controls do; the
// rest are dropped. Qt lays every paragraph out with its whole list, so
// thousands of stops inherited by thousands of paragraphs would cost their
// product.
constexpr int MaxTabStops = 32;

struct CharState
{
    // -1 means no \f was seen; CharFormat and CodePageOf then use the \deff font.
    int font = -1;
    // 24 half-points is 12 points; \fs0 or a negative \fs also resets to 24.
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    // An index into m_colors; 0 is the automatic colour, which CharFormat never applies.
    int color = 0;
};

struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    // BlockFormat divides these by 20: for example, \fi-360\li720 gives textIndent -18 and
    // leftMargin 36 points.
    int firstIndent = 0, leftIndent = 0, rightIndent = 0; // twips
    QList<int> tabs;                                      // twips
    bool bullet = false;

    // Cheap for the paragraphs that inherit their properties: their tab
    // lists share one buffer, which QList compares by address first.
    bool operator==(const ParaState &other) const
    {
        // Tabs are compared last, so the cheap fields reject most differing paragraphs first.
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
    // Set by a \field group and inherited by its \fldinst and \fldrslt subgroups through the copy
    // on "{".
    int field = -1; // the field the group belongs to, an index of the reader's fields
    QString href;   // in a hyperlink's result: its target
};

// A stretch of text with one character state and one link target; AddRun merges neighbours that
// share both.
struct Run
{
    QString text;
    CharState chars;
    QString href;
};

struct Paragraph
{
    ParaState para;
    std::vector<Run> runs;
    std::vector<Run> listText; // shown unless the paragraph is built as a bulleted list
};

// The destination that a control word starts at the beginning of a group;
// none for other words. "field" and "fldrslt" keep the destination around
// them (Text): a field's last result shows where its text would, as a reader
// that does not compute fields displays it.
std::optional<Dest> DestinationOf(const QString &word)
{
    // "field" and "fldrslt" map to Text here, but StartDestination replaces that with the
    // destination around them.
    static const QHash<QString, Dest> named{
        {"fonttbl", Dest::FontTable}, {"colortbl", Dest::ColorTable},      {"pn", Dest::Bullet},
        {"listtext", Dest::ListText}, {"pntext", Dest::ListText},          {"field", Dest::Text},
        {"fldrslt", Dest::Text},      {"fldinst", Dest::FieldInstruction},
    };
    // A group that starts with one of these words, or with any unknown word after "\*", becomes
    // Skip, and so do all groups nested in it.
    static const QSet<QString> skipped{"stylesheet",   "info",       "pict",
                                       "header",       "footer",     "headerl",
                                       "headerr",      "footerl",    "footerr",
                                       "footnote",     "listtable",  "listoverridetable",
                                       "object",       "themedata",  "colorschememapping",
                                       "latentstyles", "rsidtbl",    "generator",
                                       "xmlnstbl",     "mmathPr",    "datastore",
                                       "filetbl",      "revtbl",     "bkmkstart",
                                       "bkmkend",      "nonshppict", "shp"};
    // A word found in neither set is an ordinary control word, and Word goes on to handle it as
    // one.
    const auto it = named.find(word);
    if (it != named.end())
        return *it;
    if (skipped.contains(word))
        return Dest::Skip;
    return std::nullopt;
}

// The target of a HYPERLINK field's instruction: its address, and the place
// in it after "#" (the \l switch); empty for other fields. Inside quotes a
// backslash takes the next character as it is.
QString HyperlinkTarget(const QString &instruction)
{
    // A quoted token may hold spaces and still count as one token; quoted tokens are never taken
    // as switches.
    struct Token
    {
        QString text;
        bool quoted;
    };
    std::vector<Token> tokens;
    const qsizetype n = instruction.size();
    for (qsizetype i = 0; i < n;) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        // A token is quoted only when its first character is a quote; a quote inside an unquoted
        // token stays part of its text.
        Token token{QString(), instruction[i] == '"'};
        if (token.quoted) {
            for (++i; i < n && instruction[i] != '"'; ++i) {
                if (instruction[i] == '\\' && i + 1 < n)
                    ++i;
                token.text += instruction[i];
            }
            // Steps past the closing quote; when the quote is missing, i ends beyond n and the
            // outer loop stops.
            ++i;
        } else {
            while (i < n && !instruction[i].isSpace())
                token.text += instruction[i++];
        }
        tokens.push_back(token);
    }
    // Only an unquoted first word "HYPERLINK", in any case, makes a link; for any other field the
    // result is empty.
    if (tokens.empty() || tokens[0].quoted ||
        tokens[0].text.compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return QString();
    QString address, place;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        // Within the instruction a switch starts with a backslash, which the field's group holds
        // as an escaped "\\" that Symbol turns into one.
        if (!t.quoted && t.text.startsWith(QLatin1Char('\\'))) {
            const QString flag = t.text.mid(1).toLower();
            // \l, \o and \t take the next token as their argument, and it is consumed so that it
            // is not taken as the address; only \l's argument is kept.
            const bool hasArgument = flag == "l" || flag == "o" || flag == "t";
            if (hasArgument && i + 1 < tokens.size()) {
                if (flag == "l")
                    place = tokens[i + 1].text;
                ++i;
            }
        } else if (address.isEmpty()) {
            // The first token that is neither a switch nor a switch's argument is the address; any
            // later ones are ignored.
            address = t.text;
        }
    }
    // For example, HYPERLINK "doc" \l "part2" gives "doc#part2"; with only \l "part2" the result
    // is "#part2".
    return place.isEmpty() ? address : address + QLatin1Char('#') + place;
}

class Reader
{
public:
    explicit Reader(const QString &rtf) : m_src(rtf) {}

    void Parse()
    {
        // Parsing starts with one empty paragraph, so Text and NewParagraph can always use the
        // last one.
        m_paragraphs.emplace_back();
        Group root;
        // The root group stays at the bottom of the stack for the whole parse.
        std::vector<Group> stack{root};
        const qsizetype n = m_src.size();
        while (m_pos < n) {
            const QChar ch = m_src[m_pos];
            if (ch == '{') {
                ++m_pos;
                // Pending bytes and blanks belong to the group being left or entered from, so they
                // are written with its destination and code page before the stack changes.
                FlushBytes(stack.back());
                EmitBlanks(stack.back());
                m_skipChars = 0;
                stack.push_back(stack.back());
                m_groupStart = true;
                continue;
            }
            if (ch == '}') {
                ++m_pos;
                FlushBytes(stack.back());
                EmitBlanks(stack.back());
                m_skipChars = 0;
                m_starred = false;
                // Closes a font table entry that lacks a final ";", as in {\fonttbl\f0 Arial}; an
                // entry already closed has number -1 and adds nothing.
                if (stack.back().dest == Dest::FontTable)
                    EndFontEntry();
                // The root is never popped, so extra closing braces read as no-ops and the stack
                // is never empty.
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
            // Raw line breaks in RTF source are not text; only a backslash before one ends a
            // paragraph (see Symbol).
            if (ch == '\r' || ch == '\n')
                continue;
            // "{ \fonttbl" is still the font table: blanks after a brace wait
            // for what follows them.
            if (m_groupStart && ch == ' ') {
                m_blanks += ch;
                continue;
            }
            m_groupStart = false;
            if (m_skipChars > 0) {
                --m_skipChars;
                continue;
            }
            // A printable character right after a lead byte completes the double-byte character
            // and is not text of its own.
            if (TakeTrailByte(ch))
                continue;
            FlushBytes(stack.back());
            EmitBlanks(stack.back());
            Text(stack.back(), QString(ch));
        }
        // Bytes still pending at the end of input are decoded rather than lost.
        FlushBytes(stack.back());
    }

    // The document is built as one load: no undo steps, and its layout runs
    // once at the end instead of after every insertion.
    void Build(QTextDocument &doc) const
    {
        // Undo is restored to its previous setting after the load.
        const bool undo = doc.isUndoRedoEnabled();
        doc.setUndoRedoEnabled(false);
        doc.clear();
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        QTextList *list = nullptr;
        // Points into m_paragraphs, which Build does not change, so the pointer stays valid across
        // iterations.
        const ParaState *lastPara = nullptr;
        QTextBlockFormat bf;
        for (const Paragraph &p : m_paragraphs) {
            // Paragraphs that share their properties share one format, made once.
            if (!lastPara || !(p.para == *lastPara))
                bf = BlockFormat(p.para);
            lastPara = &p.para;
            // The first paragraph reuses the block that clear() leaves, so the document gets no
            // empty leading paragraph.
            if (&p == &m_paragraphs.front())
                cursor.setBlockFormat(bf);
            else
                cursor.insertBlock(bf, QTextCharFormat());
            // Consecutive bulleted paragraphs keep filling the same list; a paragraph without a
            // bullet resets it, so the next bullet starts a new list.
            if (p.para.bullet)
                AddDiscBullet(cursor.block(), list);
            else
                list = nullptr;
            if (!p.para.bullet)
                for (const Run &r : p.listText)
                    cursor.insertText(r.text, CharFormat(r));
            for (const Run &r : p.runs)
                cursor.insertText(r.text, CharFormat(r));
        }
        cursor.endEditBlock();
        doc.setUndoRedoEnabled(undo);
    }

private:
    static QTextBlockFormat BlockFormat(const ParaState &para)
    {
        QTextBlockFormat bf;
        bf.setAlignment(para.align);
        // A negative textIndent hangs the first line: for example, \fi-360 gives -18 points.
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

    QTextCharFormat CharFormat(const Run &run) const
    {
        const CharState &c = run.chars;
        QTextCharFormat f;
        // A font number missing from the table gives an empty family, and the run keeps the
        // document's default font.
        const QString family = m_fonts.value(c.font >= 0 ? c.font : m_defaultFont);
        if (!family.isEmpty())
            f.setFontFamilies(QStringList{family});
        // For example, \fs22 gives 11 points.
        if (c.halfPoints > 0)
            f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        // Entry 0 of the colour table is the automatic colour.
        if (c.color > 0 && c.color < m_colors.size() && m_colors[c.color].isValid())
            f.setForeground(m_colors[c.color]);
        // Only runs inside a hyperlink field's result carry an href; they become anchors with that
        // target.
        if (!run.href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(run.href);
        }
        return f;
    }

    void Text(Group &g, const QString &text)
    {
        // Text of the Bullet and Skip destinations is dropped.
        switch (g.dest) {
        case Dest::Text:
            AddRun(m_paragraphs.back().runs, g, text);
            break;
        case Dest::ListText:
            AddRun(m_paragraphs.back().listText, g, text);
            break;
        case Dest::FieldInstruction:
            if (g.field >= 0)
                m_fields[size_t(g.field)] += text;
            break;
        case Dest::FontTable:
            // A font's name is gathered piece by piece until its ";" closes the entry.
            m_fontName += text;
            if (text == QLatin1String(";"))
                EndFontEntry();
            break;
        case Dest::ColorTable:
            // Each ";" closes one colour entry; an entry without components, such as the usual
            // leading ";", becomes an invalid QColor, so indexes stay aligned with \cf numbers.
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

    static void AddRun(std::vector<Run> &runs, const Group &g, const QString &text)
    {
        // Merging keeps runs few, so Build inserts whole stretches of text instead of single
        // characters.
        if (!runs.empty() && SameChars(runs.back().chars, g.chars) && runs.back().href == g.href)
            runs.back().text += text;
        else
            runs.push_back(Run{text, g.chars, g.href});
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
        // The first definition of a font number wins; a later entry with the same number is
        // ignored.
        if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, name.trimmed());
        if (m_fontNumber >= 0 && FontEntryCodePage() > 0 && !m_fontCodePages.contains(m_fontNumber))
            m_fontCodePages.insert(m_fontNumber, FontEntryCodePage());
        m_fontName.clear();
        m_fontNumber = -1;
        // Reset so that the next entry starts with no number, name or code page.
        m_fontCharsetCodePage = m_fontCpg = 0;
    }

    // The code page the font table entry being read names, 0 for none: its
    // \cpg, else the code page of its character set.
    int FontEntryCodePage() const { return m_fontCpg > 0 ? m_fontCpg : m_fontCharsetCodePage; }

    // 1252 is used when there is no \ansicpg, or when it is 0 or negative.
    int DocumentCodePage() const { return m_codePage > 0 ? m_codePage : 1252; }

    // The code page of \'hh bytes in the group: the current font's, else the
    // document's. A font's name is in the code page of its own entry.
    int CodePageOf(const Group &g) const
    {
        int codePage = 0;
        if (g.dest == Dest::FontTable)
            codePage = FontEntryCodePage();
        else
            codePage = m_fontCodePages.value(g.chars.font >= 0 ? g.chars.font : m_defaultFont);
        return codePage > 0 ? codePage : DocumentCodePage();
    }

    CodePageDecoder &Decoder(int codePage)
    {
        // One decoder per code page, made on first use and kept for the rest of the parse.
        std::unique_ptr<CodePageDecoder> &decoder = m_decoders[codePage];
        if (!decoder)
            decoder = std::make_unique<CodePageDecoder>(codePage);
        return *decoder;
    }

    void AppendByte(const Group &g, unsigned char byte)
    {
        // The code page is fixed by the first byte of a buffer; later bytes in the same run are
        // decoded with it, even if the font changes in between.
        if (m_bytes.isEmpty()) {
            m_bytesCodePage = CodePageOf(g);
            m_leadPending = false;
        }
        m_bytes.append(char(byte));
        // A byte that follows a lead byte clears the flag without being tested, so a trail byte
        // that has a lead byte's value is not taken as a new lead.
        m_leadPending = !m_leadPending && Decoder(m_bytesCodePage).IsLeadByte(byte);
    }

    // A double-byte character's trail byte may follow its \'hh lead byte as
    // a character of its own ("\'83A", "\'95\\").
    bool TakeTrailByte(QChar ch)
    {
        // Only printable ASCII (0x21 to 0x7E) can stand as a trail byte written as itself, and
        // only right after a lead byte.
        if (!m_leadPending || ch.unicode() <= 0x20 || ch.unicode() >= 0x7F)
            return false;
        m_bytes.append(char(ch.unicode()));
        m_leadPending = false;
        return true;
    }

    // Bytes of \'hh escapes, decoded together: a character of a multi-byte
    // code page spans two of them.
    void FlushBytes(Group &g)
    {
        if (m_bytes.isEmpty())
            return;
        // The buffer is copied and cleared before decoding, so the state is already reset when
        // Text runs.
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        m_leadPending = false;
        // Font table, list text and field instruction bytes are still decoded: a font's name and a
        // field's target may use them.
        if (g.dest == Dest::Skip || g.dest == Dest::ColorTable || g.dest == Dest::Bullet)
            return; // nothing of it shows
        Text(g, Decoder(m_bytesCodePage).Decode(bytes));
    }

    void EmitBlanks(Group &g)
    {
        if (m_blanks.isEmpty())
            return;
        // These are the blanks held after a "{"; they become text only once what follows them
        // proves not to start a destination.
        const QString blanks = m_blanks;
        m_blanks.clear();
        Text(g, blanks);
    }

    void NewParagraph(Group &g)
    {
        FlushBytes(g);
        // \par inside list text, a field instruction or a table starts no paragraph; it only
        // flushes bytes.
        if (g.dest != Dest::Text)
            return;
        Paragraph next;
        // A new paragraph inherits the previous paragraph's properties until \pard resets them,
        // and it starts with no runs.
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
        // A non-letter, or a non-ASCII letter, after the backslash is a control symbol of one
        // character.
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
            // At most ten characters, sign included, are read; a number that overflows int, or a
            // lone "-", makes toInt fail, and the word then counts as having no parameter.
            while (m_pos < n && m_src[m_pos].isDigit() && m_pos - numStart < 10)
                ++m_pos;
            param = m_src.mid(numStart, m_pos - numStart).toInt(&hasParam);
        }
        // One space after a control word is its delimiter and is not text.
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
        // Blanks between a "{" and a destination word are dropped; before any other word they
        // become text.
        if (groupStart && DestinationOf(word))
            m_blanks.clear();
        else
            EmitBlanks(g);
        Word(stack, word, hasParam, param, groupStart);
    }

    void Symbol(Group &g, QChar ch)
    {
        if (ch == '\'') {
            // An escape with fewer than two hex digits consumes only the quote and adds no byte.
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
            EmitBlanks(g);
            if (ok)
                AppendByte(g, static_cast<unsigned char>(value));
            return;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        // An escaped backslash or brace may be the trail byte of a double-byte character, as in
        // "\'95\\".
        if ((ch == '\\' || ch == '{' || ch == '}') && TakeTrailByte(ch))
            return;
        FlushBytes(g);
        if (ch == '*') {
            // An ignorable destination follows, after blanks as well.
            m_blanks.clear();
            // Word then checks the next control word: a known destination starts within
            // m_starredIn, and any other leaves the group skipped.
            m_starred = true;
            m_starredIn = g.dest;
            g.dest = Dest::Skip;
            return;
        }
        EmitBlanks(g);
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
        // A backslash followed by a line break counts as \par.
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
        // A list's text carries its own paragraph words ("\pard"), which
        // must not change the paragraph it stands in.
        ParaState listTextPara;
        // Paragraph words in list text change only this local copy, which is discarded.
        ParaState &para = g.dest == Dest::ListText ? listTextPara : m_paragraphs.back().para;

        // Destinations, in groups whose text is read at all.
        if (groupStart || m_starred) {
            const bool starred = m_starred;
            m_starred = false;
            const Dest outer = starred ? m_starredIn : g.dest;
            const std::optional<Dest> dest = DestinationOf(w);
            // Inside a skipped group, destination words start nothing, so everything nested in it
            // stays skipped.
            if (outer != Dest::Skip && (dest || starred)) {
                StartDestination(g, w, dest.value_or(Dest::Skip), outer);
                return;
            }
        }
        if (g.dest == Dest::Skip)
            return;
        if (g.dest == Dest::Bullet) {
            // \pnlvlblt marks the current paragraph as bulleted; the other \pn words are ignored.
            if (w == QLatin1String("pnlvlblt"))
                para.bullet = true;
            return;
        }
        if (g.dest == Dest::FontTable) {
            if (w == QLatin1String("f") && hasParam)
                m_fontNumber = p;
            else if (w == QLatin1String("fcharset") && hasParam)
                m_fontCharsetCodePage = CharsetCodePage(p);
            else if (w == QLatin1String("cpg") && hasParam)
                m_fontCpg = p;
            return;
        }
        if (g.dest == Dest::ColorTable) {
            // Components are clamped to 0 to 255, and a component without a parameter reads as 0
            // while still marking the entry as set.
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
            // The next g.uc characters, symbols, \'hh escapes or control words are the fallback
            // and are skipped.
            m_skipChars = g.uc;
        } else if (w == QLatin1String("uc") && hasParam)
            g.uc = qMax(0, p);
        else if (w == QLatin1String("ansicpg") && hasParam)
            m_codePage = p;
        else if (w == QLatin1String("deff") && hasParam)
            m_defaultFont = p;
        else if (w == QLatin1String("pard")) {
            // \pard also clears the bullet and the tab stops that following paragraphs would
            // inherit.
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

    void StartDestination(Group &g, const QString &w, Dest dest, Dest outer)
    {
        // A field and its result keep the destination around them, so a field's last result
        // appears where it stands.
        const bool field = w == QLatin1String("field") || w == QLatin1String("fldrslt");
        g.dest = field ? outer : dest;
        if (w == QLatin1String("field")) {
            // Each \field gets a new instruction slot; its \fldinst subgroup adds to that slot
            // through the inherited index.
            g.field = int(m_fields.size());
            m_fields.emplace_back();
        } else if (w == QLatin1String("fldrslt") && g.field >= 0) {
            // The target comes from the instruction read so far, so \fldinst must come before
            // \fldrslt within the field; text in the result then carries it as its href.
            g.href = HyperlinkTarget(m_fields[size_t(g.field)]);
        }
    }

    // A reference: the string must outlive the reader, as ReadRtf's local copy does.
    const QString &m_src;
    qsizetype m_pos = 0;
    // True from a "{" until the first thing other than a blank follows it.
    bool m_groupStart = false;
    QString m_blanks; // after a group's brace, before what decides whether they are text
    bool m_starred = false;
    Dest m_starredIn = Dest::Text; // the group's destination before its "\*"
    int m_skipChars = 0;
    int m_codePage = 0; // \ansicpg
    int m_defaultFont = 0;
    QByteArray m_bytes;
    // The code page of the buffered bytes, fixed when their first byte arrives.
    int m_bytesCodePage = 1252;
    bool m_leadPending = false; // the last byte begins a double-byte character
    std::unordered_map<int, std::unique_ptr<CodePageDecoder>> m_decoders;
    // Font number to family name, filled from the font table.
    QHash<int, QString> m_fonts;
    QHash<int, int> m_fontCodePages;
    QString m_fontName;
    int m_fontNumber = -1;
    int m_fontCharsetCodePage = 0, m_fontCpg = 0;
    std::vector<QString> m_fields; // instructions, one per field
    // Indexed by \cf numbers, in the order of the colour table's entries.
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

public:
    // Parse always leaves at least one paragraph here, which Build relies on.
    std::vector<Paragraph> m_paragraphs;
};

} // namespace

bool ReadRtf(const QString &rtf, QTextDocument &document)
{
    qsizetype start = 0;
    // Characters with codes up to 32, such as blanks, tabs and line breaks, may come before the
    // header.
    while (start < rtf.size() && rtf[start].unicode() <= 32)
        ++start;
    // The check comes before any change, so on failure the document is left untouched.
    if (!rtf.mid(start, 5).startsWith(QLatin1String("{\\rtf")))
        return false;
    // The Reader holds a reference, so the trimmed text is kept in a local copy that lives until
    // the build is done.
    const QString source = rtf.mid(start);
    Reader reader(source);
    reader.Parse();
    reader.Build(document);
    return true;
}
