#pragma once

#include <QIODevice>
#include <QString>

#include <sys/stat.h>

// Writes a file as a whole or not at all, keeps the file that was there, and
// says so when it cannot.
//
// A regular file with one link, whose folder takes a new file that can be
// given the old one's owner and group, is replaced: the bytes go to a new
// temporary file beside it, which takes the old file's owner, group and mode
// and then its place, only after every write, the sync to the disk and the
// close have succeeded. A new file is made the same way and belongs to the
// user. A failed step, a throw or destruction without a commit removes the
// temporary file, and the old file keeps its bytes.
//
// Any other file is written into itself, so that it stays what it was: one
// whose owner or group the user cannot give, one with other links, one with
// extended attributes (an ACL, a security label, a user's attribute: a rename
// would drop them, and an ACL's mask would become the group's bits), one in a
// folder the user cannot write, a FIFO or a device. The bytes are held until
// Commit(); a regular file then first gets the room they need, so a full disk
// still refuses while the old bytes are whole, and is cut to their length and
// synced. A FIFO without a reader is refused at once, one whose reader stops
// taking is given up after a few seconds.
//
// Every write is checked: Qt's QSaveFile keeps a buffer whose last flush goes
// unchecked, so on a full disk it put a short or empty file in the old one's
// place and reported success. A symbolic link is followed: the file it names
// is written and the link stays. What a plain write refuses is refused: a
// link loop, a folder, a file that may not be written.
//
// A file of the open database, or a name the engine gives one that is not
// there yet, is refused before anything opens it
// (EOpenDatabaseFile, platform/core/OpenDatabaseFiles.h).
//
// Failures throw EFileError naming the file and the system's reason:
// "Cannot create file "<path>". <reason>" when the file cannot be opened or
// the temporary file cannot be made, "Cannot write file "<path>". <reason>"
// for any later step.
class CheckedSaveFile : public QIODevice
{
public:
    explicit CheckedSaveFile(const QString &path);
    ~CheckedSaveFile() override;
    CheckedSaveFile(const CheckedSaveFile &) = delete;
    CheckedSaveFile &operator=(const CheckedSaveFile &) = delete;

    QString fileName() const { return m_path; }
    bool isSequential() const override { return true; }

    // A failed write returns -1 and keeps failing; errorString() then holds
    // the whole message ("Cannot write file ..."), which Commit() throws.
    void Commit();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool MakeTemporary(const struct stat *replaced);
    [[noreturn]] void FailAndDiscard(int code);
    void Discard();

    QString m_path;      // as given, for messages
    QByteArray m_target; // the file written, links followed
    QByteArray m_temporary;
    int m_fd = -1; // the temporary file, or the target when written in place
    bool m_inPlace = false;
    QByteArray m_pending; // in place: the new bytes, written by Commit()
    bool m_replaces = false;
    mode_t m_mode = 0; // the replaced file's, given at the commit
    int m_failure = 0; // errno of the first failed write
};
