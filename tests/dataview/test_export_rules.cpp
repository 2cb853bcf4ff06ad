/*
 * Unit tests of the export rules without a window. DefaultExportFileName turns an optional table
 * name, a time and a time separator into the proposed file name; LocaleTimeSeparator reads the
 * separator from a locale's time format; IsXmlExportName picks the XML format from the chosen
 * name.
 */
#include "dataview/ExportRules.h"

#include <gtest/gtest.h>

TEST(ExportRules, TheTableViewProposesItsNameAsItStands)
{
    const QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9));
    // With a table name the time plays no part, and the name comes back unchanged, quotes
    // included.
    EXPECT_EQ(DefaultExportFileName(QString("Orders"), now, ":"), "Orders");
    EXPECT_EQ(DefaultExportFileName(QString("\"Order Details\""), now, ":"),
              "\"Order Details\"");
}

TEST(ExportRules, TheProposedNameHasNoFolderPart)
{
    const QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9));
    // Each slash becomes an underscore and nothing else changes, so "../up" keeps its dots but
    // loses any folder part.
    const std::pair<const char *, const char *> cases[] = {
        {"\"in/out\"", "\"in_out\""},
        {"\"/etc/passwd\"", "\"_etc_passwd\""},
        {"\"a//b/\"", "\"a__b_\""},
        {"\"../up\"", "\".._up\""},
    };
    for (const auto &[table, proposed] : cases)
        EXPECT_EQ(DefaultExportFileName(QString(table), now, ":"), proposed) << table;
    // Even a slash given as the time separator must not appear in the name that uses the time.
    EXPECT_FALSE(DefaultExportFileName(std::nullopt, now, "/").contains('/'));
}

TEST(ExportRules, AnyOtherGridProposesTheTimeWithTheLocaleSeparator)
{
    const QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9));
    // The pattern is CorvaneSQL[yyyy-MM-dd_HH<sep>mm<sep>ss], with every part zero-padded.
    EXPECT_EQ(DefaultExportFileName(std::nullopt, now, ":"), "CorvaneSQL[2025-03-07_14:05:09]");
    EXPECT_EQ(DefaultExportFileName(std::nullopt, now, "."), "CorvaneSQL[2025-03-07_14.05.09]");
    // Hours run 00 to 23.
    const QDateTime night(QDate(2025, 12, 31), QTime(0, 0, 0));
    EXPECT_EQ(DefaultExportFileName(std::nullopt, night, ":"), "CorvaneSQL[2025-12-31_00:00:00]");
    const QDateTime evening(QDate(2025, 1, 2), QTime(23, 59, 58));
    EXPECT_EQ(DefaultExportFileName(std::nullopt, evening, ":"),
              "CorvaneSQL[2025-01-02_23:59:58]");
}

TEST(ExportRules, TheTimeSeparatorComesFromTheLocalesTimeFormat)
{
    EXPECT_EQ(LocaleTimeSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), ":");
    EXPECT_EQ(LocaleTimeSeparator(QLocale(QLocale::German, QLocale::Germany)), ":");
    // The Finnish time format separates with '.', so the proposed name uses it too.
    EXPECT_EQ(LocaleTimeSeparator(QLocale(QLocale::Finnish, QLocale::Finland)), ".");
    EXPECT_EQ(LocaleTimeSeparator(QLocale::c()), ":");
}

TEST(ExportRules, XmlOnlyWhenTheNameEndsInDotXmlInAnyCase)
{
    for (const char *name : {"out.xml", "out.XML", "out.XmL", ".xml", "/tmp/a b/c.xMl"})
        EXPECT_TRUE(IsXmlExportName(name)) << name;
    // No trimming and no match without the dot: "out.xml " with a trailing space and a bare "xml"
    // are both binary.
    for (const char *name : {"out.cds", "out", "xml", "out.xml.cds", "outxml", "out.xml ", ""})
        EXPECT_FALSE(IsXmlExportName(name)) << name;
}
