#include <cerrno>

#include "console/league_error.h"
#include "league/file_store.h"

namespace league {

static_assert(kErrNotAPlainFile == 100 + ELOOP);

int fileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOSPC:
    // A file-size limit (SIGXFSZ is ignored): the file can grow no more, as on a full disk.
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return kErrDiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return kErrWriteProtected;
    case EIO:
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kErrDiskNotReady;
    default:
      // Outside the table of known conditions: the general error screen shows the number.
      return 100 + errnoValue;
  }
}

}  // namespace league
