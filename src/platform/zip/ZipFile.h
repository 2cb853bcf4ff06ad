#pragma once

#include <QString>

struct zip;

enum class TZipMode { zmWrite };
enum class TZipCompression { zcStored = 0, zcDeflate = 8 };

// Writes a ZIP archive of files: Open creates or replaces the archive, Add
// queues a file as an entry (its name in UTF-8 with the UTF-8 flag, bit 11;
// its last-write time as the entry's DOS time), Close writes the data and
// the central directory. Failures throw EFileError with libzip's message.
// An archive not closed is discarded: a file it would replace stays as it was.
class TZipFile
{
public:
    TZipFile() = default;
    ~TZipFile();
    TZipFile(const TZipFile &) = delete;
    TZipFile &operator=(const TZipFile &) = delete;

    void Open(const QString &zipFileName, TZipMode mode);
    // An empty archiveFileName names the entry by the file's own name.
    void Add(const QString &fileName, const QString &archiveFileName = QString(),
             TZipCompression compression = TZipCompression::zcDeflate);
    void Close();

private:
    zip *m_zip = nullptr;
    QString m_fileName;
};
