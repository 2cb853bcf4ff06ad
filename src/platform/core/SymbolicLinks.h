#pragma once

#include <QStringList>

// The names a plain open of `path` passes through: `path` itself, then the
// target of each symbolic link on the way, as the system reads it. A relative
// target is joined to the link's folder as written, so that the folder's own
// links and ".." resolve as the system resolves them; a lexical clean-up (as
// QFileInfo::symLinkTarget makes) can name another file. The last name is the
// file an open reaches, or one that is not there yet and a write would make.
// A loop stops after as many links as the system follows; the last name is
// then still a link.
QStringList NamesAlongLinks(const QString &path);
