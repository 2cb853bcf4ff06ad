// What a save leaves of the file that was there: the same file, with its
// owner, group, mode and links, or a refusal that leaves it as it was.
#include "platform/core/Exception.h"
#include "platform/text/TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/SmallFileSystem.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QByteArray OldBytes = "old contents\n";
const QByteArray NewBytes = "new contents, a little longer\n";

// Made-up accounts: they need no entry in the user database.
constexpr uid_t UserA = 61001;
constexpr uid_t UserB = 61002;
constexpr gid_t Shared = 61000;

// A process's credentials: its user, its primary group and its other groups.
struct Identity
{
    uid_t user;
    gid_t group;
    std::vector<gid_t> groups;
};

const Identity AccountA{UserA, UserA, {}};
const Identity AccountBInShared{UserB, UserB, {Shared}};

bool IsRoot() { return ::geteuid() == 0; }

QString Reason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString CannotCreate(const QString &path, int code)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, Reason(code));
}

QString CannotWrite(const QString &path, int code)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, Reason(code));
}

QByteArray Name(const QString &path) { return QFile::encodeName(path); }

// The facts of the name itself (a link is not followed).
struct stat Facts(const QString &path)
{
    struct stat facts{};
    EXPECT_EQ(::lstat(Name(path).constData(), &facts), 0) << path.toStdString();
    return facts;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

void Own(const QString &path, uid_t user, gid_t group, mode_t mode)
{
    ASSERT_EQ(::chown(Name(path).constData(), user, group), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(Name(path).constData(), mode), 0) << std::strerror(errno);
}

// What a write did: done, or refused with its message. `output` holds the
// message of a refusal, or what the work gave back.
struct Outcome
{
    bool done = false;
    QByteArray output;
};

Outcome InThisProcess(const std::function<QByteArray()> &work)
{
    try {
        return {true, work()};
    } catch (const EFileError &e) {
        return {false, e.Message().toUtf8()};
    }
}

// Runs `work` in a child that has become `who`, as another account's program
// would; the child's output comes back through a pipe.
Outcome As(const Identity &who, const std::function<QByteArray()> &work)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        Outcome outcome{false, "cannot become the user"};
        if (::setgroups(who.groups.size(), who.groups.data()) == 0 && ::setgid(who.group) == 0 &&
            ::setuid(who.user) == 0)
            outcome = InThisProcess(work);
        for (qsizetype at = 0; at < outcome.output.size();) {
            const ssize_t written =
                ::write(pipe[1], outcome.output.constData() + at, outcome.output.size() - at);
            if (written <= 0)
                ::_exit(2);
            at += written;
        }
        ::_exit(outcome.done ? 0 : 1);
    }
    ::close(pipe[1]);
    Outcome outcome;
    char piece[4096];
    for (ssize_t got; (got = ::read(pipe[0], piece, sizeof piece)) > 0;)
        outcome.output.append(piece, got);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.done = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// The other end of a FIFO, open before the save starts.
class FifoReader
{
public:
    enum Manner { ReadsAll, LeavesAfterAFirstPiece, NeverReads };

    FifoReader(const QString &path, Manner manner)
    {
        m_fd = ::open(Name(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_fd, 0) << std::strerror(errno);
        if (m_fd >= 0 && manner != NeverReads)
            m_thread = std::thread([this, manner] { read(manner); });
    }
    ~FifoReader()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // What it read, once the writer has gone.
    QByteArray received()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    void read(Manner manner)
    {
        // A reader that was there first sees the end only after a writer came and went.
        for (pollfd wait{m_fd, POLLIN, 0}; ::poll(&wait, 1, 20000) > 0;) {
            char piece[4096];
            const ssize_t got = ::read(m_fd, piece, sizeof piece);
            if (got > 0)
                m_received.append(piece, got);
            if (got == 0 || (got > 0 && manner == LeavesAfterAFirstPiece))
                break;
        }
        if (manner == LeavesAfterAFirstPiece) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    int m_fd = -1;
    std::thread m_thread;
    QByteArray m_received;
};

// One target as a row sets it up, and what the save must do to it.
struct Scene
{
    TestFolder folder;
    QString path;                   // the name saved to
    QByteArray bytes = NewBytes;    // what is saved
    std::optional<Identity> writer; // another account; this process when empty
    std::optional<rlim_t> sizeCap;  // the files the writer may write
    QString refusal;                // the expected message; none: the save succeeds
    bool sameInode = true;          // else the file may be a new one with the old facts
    std::function<void(Scene &)> after; // the row's own checks
    std::unique_ptr<FifoReader> reader;
    SmallFileSystem disk; // unmounted before the folder goes
};

struct Target
{
    const char *name;
    bool needsRoot;
    std::function<void(Scene &)> arrange;
};

void PrintTo(const Target &target, std::ostream *out) { *out << target.name; }

constexpr qint64 Page = 4096;

// A small file system in the folder with `old` in two linked names (or one)
// and all but one page of its room taken.
void ArrangeFullDisk(Scene &s, const QByteArray &old, bool linked)
{
    if (!s.disk.Mount(s.folder.file("disk"), 64 * 1024))
        GTEST_SKIP() << "no file system can be mounted here: " << s.disk.error();
    s.path = s.folder.file("disk/f.txt");
    s.folder.write("disk/f.txt", old);
    if (linked) {
        ASSERT_EQ(::link(Name(s.path).constData(), Name(s.folder.file("disk/g.txt")).constData()),
                  0);
    }
    Own(s.path, UserA, UserA, 0640);
    s.folder.write("disk/filler", QByteArray(s.disk.freeBytes() - Page, 'f'));
    ASSERT_EQ(s.disk.freeBytes(), Page);
}

void ArrangeUnreserved(Scene &s)
{
    if (!s.disk.MountWithoutReservations(s.folder.file("disk")))
        GTEST_SKIP() << "no file system can be mounted here: " << s.disk.error();
    s.path = s.folder.file("disk/f.txt");
    s.folder.write("disk/f.txt", OldBytes);
    ASSERT_EQ(::link(Name(s.path).constData(), Name(s.folder.file("disk/g.txt")).constData()), 0);
}

// An access ACL in the form the kernel keeps it: "user::rw-",
// "user:nobody:rw-", "group::r--", "mask::rw-", "other::r--".
QByteArray AclGrantingNobodyReadWrite()
{
    const auto add16 = [](QByteArray &b, quint16 v) {
        b.append(char(v & 0xFF)).append(char(v >> 8));
    };
    const auto add32 = [&](QByteArray &b, quint32 v) {
        add16(b, quint16(v & 0xFFFF));
        add16(b, quint16(v >> 16));
    };
    constexpr quint32 NoId = 0xFFFFFFFF;
    const struct { quint16 tag, permissions; quint32 id; } entries[] = {
        {0x01, 6, NoId}, {0x02, 6, 65534}, {0x04, 4, NoId}, {0x10, 6, NoId}, {0x20, 4, NoId},
    };
    QByteArray acl;
    add32(acl, 2); // the format's version
    for (const auto &e : entries) {
        add16(acl, e.tag);
        add16(acl, e.permissions);
        add32(acl, e.id);
    }
    return acl;
}

// The extended attribute's value, read without opening the file; "<none>"
// when it has none.
QByteArray Attribute(const QString &path, const char *name)
{
    char value[1024];
    const ssize_t size = ::getxattr(Name(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray("<none>") : QByteArray(value, size);
}

// Gives the file an extended attribute; skips the test where the file
// system of the tests keeps none of that kind.
void GiveAttribute(const QString &path, const char *name, const QByteArray &value)
{
    if (::setxattr(Name(path).constData(), name, value.constData(), size_t(value.size()), 0) != 0)
        GTEST_SKIP() << "the file system of the tests keeps no " << name << ": "
                     << std::strerror(errno);
}

const Target Targets[] = {
    // The owner writes in place: the other account keeps its file and can read it.
    {"AnotherAccountsFileInAGroupFolder", true,
     [](Scene &s) {
         QDir().mkdir(s.folder.file("group"));
         Own(s.folder.file("group"), UserA, Shared, 02770);
         s.path = s.folder.file("group/f.txt");
         s.folder.write("group/f.txt", OldBytes);
         Own(s.path, UserA, Shared, 0660);
         s.writer = AccountBInShared;
         s.after = [](Scene &s) {
             const Outcome read = As(AccountA, [&] { return ReadFileBytes(s.path); });
             EXPECT_TRUE(read.done) << read.output.toStdString();
             EXPECT_EQ(read.output, s.bytes);
         };
     }},
    // The rename way: the new file takes the old one's group, not the writer's first.
    {"OwnFileOfASecondGroup", true,
     [](Scene &s) {
         QDir().mkdir(s.folder.file("open"));
         Own(s.folder.file("open"), 0, 0, 0777);
         s.path = s.folder.file("open/f.txt");
         s.folder.write("open/f.txt", OldBytes);
         Own(s.path, UserB, Shared, 0640);
         s.writer = AccountBInShared;
         s.sameInode = false;
     }},
    {"AnAccountsFileSavedByRoot", true,
     [](Scene &s) {
         s.path = s.folder.file("f.txt");
         s.folder.write("f.txt", OldBytes);
         Own(s.path, UserA, UserA, 02640);
         s.sameInode = false;
     }},
    {"AHardLink", false,
     [](Scene &s) {
         s.path = s.folder.file("f.txt");
         s.folder.write("f.txt", OldBytes);
         ASSERT_EQ(::link(Name(s.path).constData(), Name(s.folder.file("g.txt")).constData()), 0);
         s.after = [](Scene &s) { EXPECT_EQ(s.folder.read("g.txt"), s.bytes); };
     }},
    // More than a pipe holds: the writer waits for the reader.
    {"AFifoWithAReader", false,
     [](Scene &s) {
         s.path = s.folder.file("fifo");
         ASSERT_EQ(::mkfifo(Name(s.path).constData(), 0600), 0);
         s.reader = std::make_unique<FifoReader>(s.path, FifoReader::ReadsAll);
         s.bytes = QByteArray(1 << 20, 'b');
         s.after = [](Scene &s) { EXPECT_EQ(s.reader->received(), s.bytes); };
     }},
    {"AFifoWithoutAReader", false,
     [](Scene &s) {
         s.path = s.folder.file("fifo");
         ASSERT_EQ(::mkfifo(Name(s.path).constData(), 0600), 0);
         // ENXIO: refused at once, not after the wait for a reader that stops.
         s.refusal = CannotCreate(s.path, ENXIO);
     }},
    // The program stays: a FIFO whose reader goes is no reason to end.
    {"AFifoWhoseReaderLeaves", false,
     [](Scene &s) {
         s.path = s.folder.file("fifo");
         ASSERT_EQ(::mkfifo(Name(s.path).constData(), 0600), 0);
         s.reader = std::make_unique<FifoReader>(s.path, FifoReader::LeavesAfterAFirstPiece);
         s.bytes = QByteArray(1 << 20, 'b');
         s.refusal = CannotWrite(s.path, EPIPE);
     }},
    // A reader that takes nothing is given up on after a few seconds.
    {"AFifoWhoseReaderStops", false,
     [](Scene &s) {
         s.path = s.folder.file("fifo");
         ASSERT_EQ(::mkfifo(Name(s.path).constData(), 0600), 0);
         s.reader = std::make_unique<FifoReader>(s.path, FifoReader::NeverReads);
         s.bytes = QByteArray(1 << 20, 'b');
         s.refusal = CannotWrite(s.path, EAGAIN);
     }},
    {"ALinkLoop", false,
     [](Scene &s) {
         s.path = s.folder.file("a");
         ASSERT_TRUE(QFile::link("b", s.path));
         ASSERT_TRUE(QFile::link("a", s.folder.file("b")));
         s.refusal = CannotCreate(s.path, ELOOP);
         s.after = [](Scene &s) {
             EXPECT_EQ(QFile::symLinkTarget(s.path), s.folder.file("b"));
             EXPECT_EQ(QFile::symLinkTarget(s.folder.file("b")), s.path);
         };
     }},
    // A link to a file not yet there makes it where the link leads, and a
    // relative link starts from the folder it is in as the system finds it:
    // here one reached through a linked folder, whose ".." the path does not spell.
    {"ARelativeLinkInALinkedFolderToANewFile", false,
     [](Scene &s) {
         QDir().mkpath(s.folder.file("real/sub"));
         ASSERT_TRUE(QFile::link(s.folder.file("real/sub"), s.folder.file("linked")));
         s.path = s.folder.file("linked/f.txt");
         ASSERT_EQ(::symlink("../f.txt", Name(s.path).constData()), 0);
         s.after = [](Scene &s) {
             EXPECT_EQ(s.folder.read("real/f.txt"), s.bytes);
             EXPECT_FALSE(s.folder.exists("f.txt"));
         };
     }},
    // As root, another account; else this one (root may write any folder).
    {"AWritableFileInAReadOnlyFolder", false,
     [](Scene &s) {
         QDir().mkdir(s.folder.file("fixed"));
         s.path = s.folder.file("fixed/f.txt");
         s.folder.write("fixed/f.txt", OldBytes);
         if (IsRoot()) {
             Own(s.path, UserA, UserA, 0644);
             s.writer = AccountA;
         }
         ASSERT_EQ(::chmod(Name(s.folder.file("fixed")).constData(), 0555), 0);
         s.after = [](Scene &s) { ::chmod(Name(s.folder.file("fixed")).constData(), 0755); };
     }},
    // As root a node of its own, so that a failing save cannot harm the system's.
    {"ACharacterDevice", false,
     [](Scene &s) {
         s.path = IsRoot() ? s.folder.file("null") : QStringLiteral("/dev/null");
         if (IsRoot() && ::mknod(Name(s.path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
             GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
         s.after = [](Scene &s) {
             const struct stat facts = Facts(s.path);
             EXPECT_TRUE(S_ISCHR(facts.st_mode));
             EXPECT_EQ(facts.st_rdev, makedev(1, 3));
         };
     }},
    // The rename way on a full disk: the new file does not fit beside the old.
    {"AFullDiskWritingBeside", true,
     [](Scene &s) {
         ArrangeFullDisk(s, OldBytes, false);
         s.bytes = QByteArray(4 * Page, 'n');
         s.refusal = CannotWrite(s.path, ENOSPC);
     }},
    // In place on a full disk: the room is reserved before the old bytes are touched.
    {"AFullDiskWritingInPlace", true,
     [](Scene &s) {
         ArrangeFullDisk(s, OldBytes, true);
         s.bytes = QByteArray(4 * Page, 'n');
         s.refusal = CannotWrite(s.path, ENOSPC);
         s.after = [](Scene &s) { EXPECT_EQ(s.folder.read("disk/g.txt"), OldBytes); };
     }},
    // In place, the room the old bytes had serves the new ones.
    {"AFullDiskWhereTheLinkedFileHasTheRoom", true,
     [](Scene &s) {
         ArrangeFullDisk(s, QByteArray(4 * Page, 'o'), true);
         s.bytes = QByteArray(4 * Page - 10, 'n');
         s.after = [](Scene &s) { EXPECT_EQ(s.folder.read("disk/g.txt"), s.bytes); };
     }},
    // A rename would drop the ACL, and its mask would become the group's bits.
    {"AFileWithAnAclEntry", false,
     [](Scene &s) {
         s.path = s.folder.file("f.txt");
         s.folder.write("f.txt", OldBytes);
         ASSERT_EQ(::chmod(Name(s.path).constData(), 0644), 0);
         GiveAttribute(s.path, "system.posix_acl_access", AclGrantingNobodyReadWrite());
         s.after = [](Scene &s) {
             EXPECT_EQ(Attribute(s.path, "system.posix_acl_access").toHex().toStdString(),
                       AclGrantingNobodyReadWrite().toHex().toStdString());
         };
     }},
    {"AFileWithAUserAttribute", false,
     [](Scene &s) {
         s.path = s.folder.file("f.txt");
         s.folder.write("f.txt", OldBytes);
         GiveAttribute(s.path, "user.tag", "kept");
         s.after = [](Scene &s) { EXPECT_EQ(Attribute(s.path, "user.tag"), "kept"); };
     }},
    // An ordinary file is still replaced whole, by a new one.
    {"APlainFile", false,
     [](Scene &s) {
         s.path = s.folder.file("f.txt");
         s.folder.write("f.txt", OldBytes);
         if (::listxattr(Name(s.path).constData(), nullptr, 0) > 0)
             GTEST_SKIP() << "every new file here carries attributes (a security label)";
         s.sameInode = false;
         const ino_t old = Facts(s.path).st_ino;
         s.after = [old](Scene &s) { EXPECT_NE(Facts(s.path).st_ino, old); };
     }},
    // A file-size cap, where no file system can be mounted.
    {"ALinkedFilePastTheSizeCap", false,
     [](Scene &s) {
         s.path = s.folder.file("f.txt");
         s.folder.write("f.txt", OldBytes);
         ASSERT_EQ(::link(Name(s.path).constData(), Name(s.folder.file("g.txt")).constData()), 0);
         s.bytes = QByteArray(64 * 1024, 'n');
         s.sizeCap = 16 * 1024;
         s.refusal = CannotWrite(s.path, EFBIG);
         s.after = [](Scene &s) { EXPECT_EQ(s.folder.read("g.txt"), OldBytes); };
     }},
    // Where the file system cannot reserve room, the free room and the cap are
    // measured instead.
    {"ALinkedFileWhereNoRoomCanBeReserved", true,
     [](Scene &s) {
         ArrangeUnreserved(s);
         s.bytes = QByteArray(64 * 1024, 'n'); // more than the file held
         s.after = [](Scene &s) { EXPECT_EQ(s.folder.read("disk/g.txt"), s.bytes); };
     }},
    {"ALinkedFilePastTheSizeCapWhereNoRoomCanBeReserved", true,
     [](Scene &s) {
         ArrangeUnreserved(s);
         s.bytes = QByteArray(64 * 1024, 'n');
         s.sizeCap = 16 * 1024;
         s.refusal = CannotWrite(s.path, EFBIG);
         s.after = [](Scene &s) { EXPECT_EQ(s.folder.read("disk/g.txt"), OldBytes); };
     }},
};

class SaveTo : public ::testing::TestWithParam<Target>
{
};

TEST_P(SaveTo, KeepsTheFileItselfOrRefusesAndLeavesIt)
{
    const Target &target = GetParam();
    if (target.needsRoot && !IsRoot())
        GTEST_SKIP() << "needs root";
    Scene s;
    // Other accounts must reach the folder's inside.
    ASSERT_EQ(::chmod(Name(s.folder.path()).constData(), 0711), 0);
    target.arrange(s);
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString folder = QFileInfo(s.path).path();
    const struct stat before = Facts(s.path);
    const QStringList entries = Entries(folder);
    const QByteArray old = S_ISREG(before.st_mode) ? ReadFileBytes(s.path) : QByteArray();

    const auto save = [&] {
        std::optional<FileSizeLimit> cap;
        if (s.sizeCap)
            cap.emplace(*s.sizeCap);
        WriteFileAtomically(s.path, s.bytes);
        return QByteArray();
    };
    const Outcome outcome = s.writer ? As(*s.writer, save) : InThisProcess(save);

    EXPECT_EQ(outcome.done, s.refusal.isEmpty()) << outcome.output.toStdString();
    if (!s.refusal.isEmpty()) {
        EXPECT_EQ(outcome.output.toStdString(), s.refusal.toStdString());
    }
    const struct stat after = Facts(s.path);
    EXPECT_EQ(after.st_mode, before.st_mode); // the kind of file too
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (s.sameInode || !outcome.done) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(ReadFileBytes(s.path).toStdString(),
                  (outcome.done ? s.bytes : old).toStdString());
    }
    EXPECT_EQ(Entries(folder), entries);
    if (s.after)
        s.after(s);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfTarget, SaveTo, ::testing::ValuesIn(Targets),
                         [](const ::testing::TestParamInfo<Target> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
