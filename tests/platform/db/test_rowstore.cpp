#include "platform/db/RowStore.h"

#include <gtest/gtest.h>

TEST(RowStore, KeepsEveryKindOfValueExactly)
{
    RowStore store;
    store.Reset(5);
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const std::vector<QVariant> row = {QVariant(), QVariant(qlonglong(-9223372036854775807LL - 1)),
                                       QVariant(0.1), QVariant(QString::fromUtf8("ä\0b", 4)),
                                       QVariant(all)};
    store.Append(row);
    store.Append(
        {QVariant(QString("")), QVariant(QByteArray("")), QVariant(true), QVariant(7), QVariant()});
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Row(0), row);
    EXPECT_FALSE(store.Value(0, 0).isValid());
    EXPECT_EQ(store.At(0, 4).kind, RowStore::Kind::Blob);
    EXPECT_EQ(store.At(0, 4).size, 256);
    // Empty text and empty blob are values, not NULL, and keep their kind.
    EXPECT_EQ(store.At(1, 0).kind, RowStore::Kind::Text);
    EXPECT_EQ(store.At(1, 1).kind, RowStore::Kind::Blob);
    EXPECT_EQ(store.Value(1, 2), QVariant(qlonglong(1)));
    EXPECT_EQ(store.At(1, 4).kind, RowStore::Kind::Null);
    EXPECT_EQ(store.At(5, 0).kind, RowStore::Kind::Null); // outside: NULL
}

TEST(RowStore, InsertReplaceAndRemoveKeepTheOtherRows)
{
    RowStore store;
    store.Reset(2);
    for (int i = 0; i < 5; ++i)
        store.Append({QVariant(qlonglong(i)), QVariant(QString::number(i))});
    store.Insert(2, {QVariant(qlonglong(99)), QVariant("new")});
    store.Replace(0, {QVariant(qlonglong(-1)), QVariant("first")});
    store.Remove(4);
    std::vector<qlonglong> ids;
    for (int r = 0; r < store.Count(); ++r)
        ids.push_back(store.Value(r, 0).toLongLong());
    EXPECT_EQ(ids, (std::vector<qlonglong>{-1, 1, 99, 2, 4}));
    EXPECT_EQ(store.Value(0, 1).toString(), "first");
}

TEST(RowStore, CellsKeepTheBytesAsStoredWhereAValueWouldDecodeThem)
{
    RowStore store;
    store.Reset(6);
    store.BeginRow();
    store.AddText("\xff\x41", 2); // no UTF-8: a QVariant holds U+FFFD and "A"
    store.AddBlob("", 0);
    store.AddText("", 0);
    store.AddNull();
    store.AddInteger(-5);
    store.AddFloat(0.5);
    store.EndRow();
    const std::vector<RowStore::Cell> read = store.Cells(0);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(QByteArray(read[0].data, read[0].size), QByteArray("\xff\x41"));
    EXPECT_NE(store.Value(0, 0).toString().toUtf8(), QByteArray("\xff\x41"));

    // Replaced by cells, also from the row itself: every kind as it was.
    store.Replace(0, read);
    const std::vector<RowStore::Cell> again = store.Cells(0);
    EXPECT_EQ(QByteArray(again[0].data, again[0].size), QByteArray("\xff\x41"));
    EXPECT_EQ(again[0].kind, RowStore::Kind::Text);
    EXPECT_EQ(again[1].kind, RowStore::Kind::Blob);
    EXPECT_EQ(again[2].kind, RowStore::Kind::Text);
    EXPECT_EQ(again[3].kind, RowStore::Kind::Null);
    EXPECT_EQ(store.Value(0, 4), QVariant(qlonglong(-5)));
    EXPECT_EQ(store.Value(0, 5), QVariant(0.5));

    // A value becomes the cell it would be stored as.
    const QByteArray blob(1000, 'b');
    const std::pair<QVariant, RowStore::Kind> values[] = {
        {QVariant(), RowStore::Kind::Null},     {QVariant(true), RowStore::Kind::Integer},
        {QVariant(7), RowStore::Kind::Integer}, {QVariant(2.5), RowStore::Kind::Float},
        {QVariant("ä"), RowStore::Kind::Text},  {QVariant(QString("")), RowStore::Kind::Text},
        {QVariant(blob), RowStore::Kind::Blob}, {QVariant(QByteArray()), RowStore::Kind::Blob},
    };
    for (const auto &[value, kind] : values) {
        QByteArray bytes;
        const RowStore::Cell cell = RowStore::CellOf(value, bytes);
        EXPECT_EQ(cell.kind, kind) << value.toString().toStdString();
        store.Replace(0, {cell});
        EXPECT_EQ(store.Value(0, 0), RowStore::ToVariant(cell));
    }
    QByteArray bytes;
    EXPECT_EQ(RowStore::CellOf(QVariant(blob), bytes).data, blob.constData()); // no copy
}

TEST(RowStore, BigRecordsAndManyRowsStayCompact)
{
    RowStore store;
    store.Reset(2);
    const QByteArray big(3 << 20, 'x');
    store.Append({QVariant(qlonglong(1)), QVariant(QByteArray("small"))});
    store.Append({QVariant(qlonglong(2)), QVariant(big)});
    for (int i = 0; i < 100000; ++i) {
        store.BeginRow();
        store.AddInteger(i);
        store.AddText("0123456789", 10);
        store.EndRow();
    }
    EXPECT_EQ(store.Value(1, 1).toByteArray(), big);
    EXPECT_EQ(store.Value(0, 1).toByteArray(), QByteArray("small"));
    EXPECT_EQ(store.Value(100001, 0).toLongLong(), 99999);
    // 9 + 15 bytes a row and 8 for its pointer, plus the big record and chunk slack.
    const qint64 expected = 100000 * (9 + 15 + 8) + big.size();
    EXPECT_LT(store.MemoryBytes(), expected + 3 * (1 << 20));
}

TEST(RowStore, AReplacedRowKeepsABigValueItStillHoldsWhereItIs)
{
    RowStore store;
    store.Reset(2);
    const QByteArray big(4 << 20, 'x');
    store.Append({QVariant(qlonglong(1)), QVariant(big)});
    const char *held = store.At(0, 1).data;
    // The first replacement opens a chunk for the small records that follow.
    store.Replace(0, store.Cells(0));
    const qint64 memory = store.MemoryBytes();

    // The same bytes, from the row itself or from elsewhere (as read back from
    // the engine): the new record points at the old one's bytes.
    const QByteArray equal(big.constData(), big.size());
    for (const RowStore::Cell &blob : {store.At(0, 1), store.Cells(0)[1]}) {
        RowStore::Cell id;
        id.kind = RowStore::Kind::Integer;
        id.integer = 2;
        store.Replace(0, {id, blob});
        EXPECT_EQ(store.At(0, 1).data, held);
    }
    QByteArray bytes;
    store.Replace(0, {store.At(0, 0), RowStore::CellOf(QVariant(equal), bytes)});
    EXPECT_EQ(store.At(0, 1).data, held);
    EXPECT_EQ(store.Value(0, 1).toByteArray(), big);
    EXPECT_EQ(store.Value(0, 0).toLongLong(), 2);
    EXPECT_LT(store.MemoryBytes() - memory, 1 << 20) << "three edits did not copy the blob";

    // Other bytes of the same size, or a text of the same bytes, are stored anew.
    QByteArray other = big;
    other[other.size() - 1] = 'y';
    store.Replace(0, {store.At(0, 0), RowStore::CellOf(QVariant(other), bytes)});
    EXPECT_NE(store.At(0, 1).data, held);
    EXPECT_EQ(store.Value(0, 1).toByteArray(), other);
    RowStore::Cell text = store.At(0, 1);
    text.kind = RowStore::Kind::Text;
    store.Replace(0, {store.At(0, 0), text});
    EXPECT_EQ(store.At(0, 1).kind, RowStore::Kind::Text);
    EXPECT_EQ(store.At(0, 1).size, other.size());
}

// A big blob is held in an array of its own that a value shares: the picture
// panel and the editors take a value of hundreds of MB without a copy, and one
// taken stays whole after the store lets go of it (a decode on another thread).
TEST(RowStore, ABigBlobIsSharedByItsValuesNotCopied)
{
    const QByteArray small(RowStore::HoldFrom - 1, 's');
    const QByteArray big(RowStore::HoldFrom, 'b');
    RowStore store;
    store.Reset(3);
    store.Append({QVariant(small), QVariant(big), QVariant(QString(big))});
    store.BeginRow(); // the row as the fetch reads it
    store.AddBlob(small.constData(), int(small.size()));
    store.AddBlob(big.constData(), int(big.size()));
    store.AddText(big.constData(), int(big.size()));
    store.EndRow();
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        const qint64 before = store.BytesCopiedOut();
        const QByteArray blob = store.Value(row, 1).toByteArray();
        EXPECT_EQ(blob, big);
        EXPECT_EQ(blob.constData(), store.At(row, 1).data) << "shared, not copied";
        EXPECT_EQ(store.BytesCopiedOut(), before);
        // Below the size, and a text of any size, a value is a copy.
        const QByteArray copy = store.Value(row, 0).toByteArray();
        EXPECT_NE(copy.constData(), store.At(row, 0).data);
        EXPECT_EQ(copy, small);
        EXPECT_EQ(store.Value(row, 2).toString(), QString(big));
        EXPECT_EQ(store.BytesCopiedOut(), before + small.size() + big.size());
        const std::vector<QVariant> values = store.Row(row);
        EXPECT_EQ(values[1].toByteArray().constData(), blob.constData());
        EXPECT_EQ(store.BytesCopiedOut(), before + 2 * (small.size() + big.size()));
    }
    // A value's own array goes into the store as it is.
    QByteArray bytes;
    store.Replace(0, {RowStore::Cell(), RowStore::CellOf(QVariant(big), bytes), RowStore::Cell()});
    EXPECT_EQ(store.At(0, 1).data, big.constData());

    const QByteArray taken = store.Value(1, 1).toByteArray();
    store.Reset(1);
    EXPECT_EQ(taken, big);
}
