#pragma once

// Small RTF documents as word processors write them on systems of several
// languages: the reader's tests and the memo editor's share them.

#include <QString>

#include <vector>

struct DocumentLink
{
    const char *text; // UTF-8: the link's visible text
    const char *href; // its target
};

struct WordProcessorDocument
{
    const char *name;
    const char *rtf;   // as written, trailing line break included
    const char *shown; // UTF-8: the text it shows, paragraphs ending in "\n"
    const char *word;  // a word of it that a test changes
    std::vector<DocumentLink> links = {};
};

// A Cyrillic document from a word processor on a Russian system: the font's
// character set and the document's code page are both Cyrillic.
inline const char *const CyrillicRtf =
    R"({\rtf1\ansi\ansicpg1251\deff0\nouicompat\deflang1049{\fonttbl{\f0\fnil\fcharset204 Calibri;}}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\f0\fs22\lang1049 \'d3\'d5\'c2\'c0\'cb\'c0 \'f1\'f3\'e4\'e0 \'ee\'f2 12 \'ec\'e0\'ff\par
}
)";

// Chinese from a word processor on a Chinese system: GBK, two bytes a
// character, also in the font's name.
inline const char *const ChineseRtf =
    R"({\rtf1\ansi\ansicpg936\deff0\nouicompat\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\f0\fs22\lang2052 \'d3\'a1\'cb\'a2\'ce\'c4\'bc\'fe 2024 \'c4\'ea\par
}
)";

// A Thai font in a Western document: the font's character set decides.
inline const char *const ThaiFontRtf =
    R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset222 Tahoma;}}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\f0\fs22\lang9 Greeting: \f1\lang1054 \'ca\'c7\'d1\'ca\'b4\'d5\f0\lang9  caf\'e9 open\par
}
)";

// Two hyperlinks as a word processor's rich edit control writes them, one
// target bare, one quoted.
inline const char *const HyperlinksRtf =
    R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}}
{\colortbl ;\red0\green0\blue255;}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\f0\fs22\lang9 See {{\field{\*\fldinst{HYPERLINK https://example.org/docs }}{\fldrslt{https://example.org/docs\ul0\cf0}}}}\f0\fs22  for details.\par
Write to {{\field{\*\fldinst{HYPERLINK "mailto:team@example.org" }}{\fldrslt{\ul\cf1\cf1\ul team@example.org}}}}\f0\fs22  today.\par
}
)";

// A hyperlink to a place in a page, as a desktop word processor writes it:
// the instruction in groups of its own, with binary data beside it.
inline const char *const WordHyperlinkRtf =
    R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff0\deff0\stshfdbch0\stshfloch31506\stshfhich31506\stshfbi31506\deflang1033\deflangfe1033{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f37\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}}
{\colortbl;\red0\green0\blue0;\red5\green99\blue193;}
{\stylesheet{\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \f37\fs22\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 \snext0 \sqformat \spriority0 Normal;}{\*\cs15 \additive \rtlch\fcs1 \af0 \ltrch\fcs0 \ul\cf2 \sbasedon10 \styrsid1 Hyperlink;}}
{\*\rsidtbl \rsid1\rsid2}{\*\generator Microsoft Word 16.0;}{\info{\author A}{\creatim\yr2024\mo3\dy1\hr10\min5}}
\pard\plain \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \f37\fs22\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1 Read the }{\field\fldedit{\*\fldinst {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid2  HYPERLINK "https://example.org/manual" \\l "setup" }{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid2 {\*\datafield 
00d0c9ea79f9bace118c8200aa004ba90b02000000170000000500000073657475700000}}}{\fldrslt {\rtlch\fcs1 \af0 \ltrch\fcs0 \cs15\ul\cf2\insrsid2 manual}}}\sectd \ltrsect\linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1  first.}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1 \par }}
)";

// A numbered list whose numbers stand in \listtext for readers that do not
// build lists; the list's own tables are ignorable.
inline const char *const NumberedListRtf =
    R"({\rtf1\ansi\ansicpg1252\uc1\deff0\deflang1033{\fonttbl{\f0\froman\fcharset0\fprq2 Times New Roman;}{\f1\fswiss\fcharset0\fprq2 Calibri;}}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\levelstartat9\levelfollow0{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid100}}
{\*\listoverridetable{\listoverride\listid100\listoverridecount0\ls1}}
\pard\plain \ql \li0\sa160\f1\fs22 Steps:\par
{\listtext\pard\plain \f1\fs22 9.\tab}\pard\plain \ql \fi-360\li720\sa160\ls1\f1\fs22 Open the file\par
{\listtext\pard\plain \f1\fs22 10.\tab}Save the copy\par
\pard\plain \ql \li0\sa160\f1\fs22 Done.\par
}
)";

// The older form of a numbered list: \pntext beside a \pn numbering.
inline const char *const PnNumberedListRtf =
    R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}}
\fi-360\li720\sa200\sl276\slmult1\f0\fs22\lang9 First\par
{\pntext\f0 2.\tab}Second\par
\pard\sa200\sl276\slmult1 After\par
}
)";

// A bulleted list of the same form: the reader builds the bullets itself,
// so their \pntext does not show twice.
inline const char *const PnBulletListRtf =
    R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset2 Symbol;}}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li720\sa200\sl276\slmult1\f0\fs22\lang9 Milk\par
{\pntext\f1\'B7\tab}Bread\par
\pard\sa200\sl276\slmult1 End\par
}
)";

// Destinations written with a blank after their brace.
inline const char *const BlankBeforeDestinationRtf =
    R"({\rtf1\ansi\deff0 { \fonttbl {\f0 Times New Roman;}{\f1 Arial;}}
{ \colortbl ;\red192\green0\blue0;}
{ \*\generator Report writer 2.1;}
\f1\fs24 Quarterly {\cf1 report} ready\par
}
)";

inline const std::vector<WordProcessorDocument> &WordProcessorDocuments()
{
    static const std::vector<WordProcessorDocument> documents{
        {"Cyrillic", CyrillicRtf, "УХВАЛА суда от 12 мая\n", "12"},
        {"Chinese", ChineseRtf, "印刷文件 2024 年\n", "2024"},
        {"Thai font", ThaiFontRtf, "Greeting: สวัสดี café open\n", "open"},
        {"hyperlinks",
         HyperlinksRtf,
         "See https://example.org/docs for details.\nWrite to team@example.org today.\n",
         "details",
         {{"https://example.org/docs", "https://example.org/docs"},
          {"team@example.org", "mailto:team@example.org"}}},
        {"hyperlink to a place",
         WordHyperlinkRtf,
         "Read the manual first.\n",
         "first",
         {{"manual", "https://example.org/manual#setup"}}},
        {"numbered list", NumberedListRtf, "Steps:\n9.\tOpen the file\n10.\tSave the copy\nDone.\n",
         "copy"},
        {"older numbered list", PnNumberedListRtf, "1.\tFirst\n2.\tSecond\nAfter\n", "Second"},
        {"bulleted list", PnBulletListRtf, "Milk\nBread\nEnd\n", "Bread"},
        {"blank before destinations", BlankBeforeDestinationRtf, "Quarterly report ready\n",
         "ready"},
    };
    return documents;
}
