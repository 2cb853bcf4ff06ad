/*
 * Reads back a written archive's first entry through libzip, then rereads the whole file as raw
 * bytes for the general purpose flags of the first local header and the first central directory
 * header.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

// Reads a written archive back: through libzip for names, methods, times and
// data, and from the raw bytes for the header flags libzip does not report.
struct ZipEntryFacts
{
    // Stays -1 when libzip cannot open the file; method likewise stays -1 when there is no entry
    // to stat.
    int entries = -1;
    QString name;
    int method = -1;
    time_t mtime = 0;
    QByteArray data;
    quint16 localFlags = 0;
    quint16 centralFlags = 0;
};

// Little-endian 16-bit read: the bytes 0x00 at at and 0x08 at at + 1 give 0x0800.
inline quint16 Le16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes.at(at)) | (quint8(bytes.at(at + 1)) << 8));
}

inline ZipEntryFacts InspectZip(const QString &path)
{
    ZipEntryFacts facts;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return facts;
    facts.entries = int(zip_get_num_entries(archive, 0));
    zip_stat_t stat;
    if (facts.entries > 0 && zip_stat_index(archive, 0, 0, &stat) == 0) {
        facts.name = QString::fromUtf8(stat.name);
        facts.method = stat.comp_method;
        facts.mtime = stat.mtime;
        if (zip_file_t *entry = zip_fopen_index(archive, 0, 0)) {
            facts.data.resize(qsizetype(stat.size));
            zip_fread(entry, facts.data.data(), stat.size);
            zip_fclose(entry);
        }
    }
    zip_close(archive);

    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // In the ZIP format the flags sit 6 bytes into a local header and 8 bytes into a central
    // directory header.
    if (bytes.startsWith(QByteArray::fromHex("504b0304")))
        facts.localFlags = Le16(bytes, 6);
    const qsizetype central = bytes.indexOf(QByteArray::fromHex("504b0102"));
    if (central >= 0)
        facts.centralFlags = Le16(bytes, central + 8);
    return facts;
}
