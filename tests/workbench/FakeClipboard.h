/*
 * Stands in for the system clipboard in tests and feeds a memo that pastes from it. FakeClipboard
 * keeps text and one graphic in public fields. Every ClipboardService call passes through step,
 * which logs it and may throw EClipboardError for the call named in failOn. Each write empties
 * every format first. FakeMemoTarget holds the same object by reference, so failures and logs set
 * on the fake also reach the memo's cut and paste.
 */
#pragma once

#include "platform/ui/Clipboard.h"
#include "workbench/TextInserter.h"

#include <QMap>
#include <QStringList>

#include <optional>

// A clipboard in memory that logs every operation and fails the one named in
// failOn, at its failOnCall-th call from then on, as a clipboard held open
// elsewhere would.
class FakeClipboard : public ClipboardService
{
public:
    bool hasText = false;
    QString text;
    std::optional<ClipboardGraphic> graphic;
    bool otherFormats = false; // e.g. a list of files

    QString failOn;
    int failOnCall = 1;
    QStringList log;

    // setText and setGraphic seed the contents directly; they neither log nor fail.
    void setText(const QString &t)
    {
        hasText = true;
        text = t;
    }
    void setGraphic(TClipboardGraphicKind kind, const QByteArray &bytes)
    {
        ClipboardGraphic g;
        g.kind = kind;
        // A metafile gets the EMF MIME type; every other kind, bitmap or picture, gets PNG.
        g.format = kind == TClipboardGraphicKind::gkMetafile ? "image/x-emf" : "image/png";
        g.data = bytes;
        graphic = g;
    }

    bool HasText() override { return step("HasText"), hasText; }
    bool HasBitmap() override { return step("HasBitmap"), holds(TClipboardGraphicKind::gkBitmap); }
    bool HasMetafile() override
    {
        return step("HasMetafile"), holds(TClipboardGraphicKind::gkMetafile);
    }
    bool HasPicture() override
    {
        return step("HasPicture"), holds(TClipboardGraphicKind::gkPicture);
    }
    QString ReadText() override { return step("ReadText"), text; }
    void WriteText(const QString &t) override
    {
        // step runs before empty, so a write that fails leaves the old contents in place.
        step("WriteText");
        empty();
        setText(t);
    }
    ClipboardGraphic CopyGraphic(TClipboardGraphicKind kind) override
    {
        step("CopyGraphic");
        // A graphic of another kind, or none at all, fails like reading a format that is absent.
        if (!holds(kind))
            throw EClipboardError("Invalid clipboard format");
        return *graphic;
    }
    void PutGraphic(const ClipboardGraphic &g) override
    {
        step("PutGraphic");
        empty();
        graphic = g;
    }

    void step(const QString &operation)
    {
        log << operation;
        // The counter grows only for the failing operation, never resets, and is compared for
        // equality, so the operation fails once. For example, with failOn "WriteText", the first
        // write throws; after failOnCall is set to 2, the next write is count 2 and throws as
        // well.
        if (operation == failOn && ++m_calls[operation] == failOnCall)
            throw EClipboardError("Cannot open clipboard: Access is denied");
    }

private:
    bool holds(TClipboardGraphicKind kind) const { return graphic && graphic->kind == kind; }
    void empty()
    {
        hasText = false;
        text.clear();
        graphic.reset();
        otherFormats = false;
    }
    QMap<QString, int> m_calls;
};

// A memo whose paste reads the fake clipboard, as the edit control reads the
// system clipboard.
class FakeMemoTarget : public InsertTarget
{
public:
    FakeMemoTarget(FakeClipboard &clipboard, QString text, int selStart = 0, int selLength = 0)
        : text(std::move(text)), selStart(selStart), length(selLength), m_clipboard(clipboard)
    {
    }
    int selLength() const override { return length; }
    QString selText() const override { return text.mid(selStart, length); }
    void cutToClipboard() override
    {
        // The write comes first, so if it throws, the selected text is never removed.
        m_clipboard.WriteText(selText());
        text.remove(selStart, length);
        length = 0;
    }
    void pasteFromClipboard() override
    {
        // Paste is logged, and may fail, under its own name. It then reads the fields directly, so
        // a failOn of "HasText" or "ReadText" never touches it.
        m_clipboard.step("Paste");
        if (!m_clipboard.hasText)
            return;
        text.replace(selStart, length, m_clipboard.text);
        // The caret lands after the pasted text. For example, "abc" with selection (1, 1) and "XY"
        // on the clipboard becomes "aXYc" with selStart 3.
        selStart += int(m_clipboard.text.size());
        length = 0;
    }

    QString text;
    int selStart;
    int length;

private:
    FakeClipboard &m_clipboard;
};
