/*
 * Wraps one libzip handle so that an archive is built in three calls: Open creates it with any
 * existing target truncated, Add registers each file as a source with its compression method and
 * modification time, and Close writes everything and then sets the UTF-8 name flag in the finished
 * file. Each libzip failure becomes an EFileError carrying libzip's own text, read either from the
 * handle's error state or from a bare error code. The handle is the only state the methods share.
 * It is null before Open and after Close, and the destructor discards a handle still open, so that
 * nothing is written.
 */
#include "platform/zip/ZipFile.h"

#include "platform/core/Exception.h"
#include "platform/zip/ZipUtf8Flag.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

// Used where libzip keeps the error inside the archive handle.
[[noreturn]] void Fail(zip_error_t *error)
{
    const QString message = QString::fromLocal8Bit(zip_error_strerror(error));
    throw EFileError(message);
}

// Used for errors that exist only as a code, such as zip_open's result or the missing-file check
// in Add; the temporary error struct is released before the throw.
[[noreturn]] void FailCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString message = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw EFileError(message);
}

} // namespace

TZipFile::~TZipFile()
{
    if (m_zip)
        zip_discard(m_zip);
}

void TZipFile::Open(const QString &zipFileName, TZipMode)
{
    // Opening again drops an unfinished archive unwritten instead of leaking its handle.
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipFileName).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        FailCode(code);
    m_zip = archive;
    m_fileName = zipFileName;
}

void TZipFile::Add(const QString &fileName, const QString &archiveFileName,
                   TZipCompression compression)
{
    if (!m_zip)
        throw EFileError(QStringLiteral("ZIP archive not open"));
    const QFileInfo info(fileName);
    // libzip only opens the file when the archive is written; a missing file
    // should fail here, where the caller added it.
    if (!info.isFile())
        FailCode(ZIP_ER_NOENT);
    const QString name = archiveFileName.isEmpty() ? info.fileName() : archiveFileName;

    zip_source_t *source =
        zip_source_file(m_zip, QFile::encodeName(fileName).constData(), 0, 0);
    if (!source)
        Fail(zip_get_error(m_zip));
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    // libzip takes over the source only when adding succeeds, so it must be freed here on failure.
    if (index < 0) {
        zip_source_free(source);
        Fail(zip_get_error(m_zip));
    }
    // The index is kept because compression and time are set on the entry after it has been added.
    const auto entry = zip_uint64_t(index);
    const zip_int32_t method =
        compression == TZipCompression::zcDeflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(m_zip, entry, method, 0) != 0)
        Fail(zip_get_error(m_zip));
    const time_t modified = time_t(info.lastModified().toSecsSinceEpoch());
    if (zip_file_set_mtime(m_zip, entry, modified, 0) != 0)
        Fail(zip_get_error(m_zip));
}

void TZipFile::Close()
{
    if (!m_zip)
        return;
    // Counted before zip_close frees the handle: libzip writes no file for an archive without
    // entries, so there would be nothing to flag.
    const bool hadEntries = zip_get_num_entries(m_zip, 0) > 0;
    if (zip_close(m_zip) != 0) {
        // After a failed close the handle is still valid, so its error is read before it is
        // discarded.
        const QString message = QString::fromLocal8Bit(zip_error_strerror(zip_get_error(m_zip)));
        zip_discard(m_zip);
        m_zip = nullptr;
        throw EFileError(message);
    }
    m_zip = nullptr;
    if (hadEntries)
        SetUtf8NameFlags(m_fileName);
}
