/* A failing disk for tests, loaded into a program of this build with LD_PRELOAD. It counts the
 * program's calls that open, read, write, flush, close, rename or link files and read folders, and
 * fails the one whose number is given, as the system would:
 *
 *   LMB_FAULT_AT=N          fail the N-th counted call (from 1); without it, only count
 *   LMB_FAULT_REPORT=FILE   at exit, write "<calls counted> <name of the failed call or ->" there
 *   LMB_FAULT_NO_TMPFILE=1  opening a file without a name fails with EOPNOTSUPP, as on file
 *                           systems that cannot (not counted)
 *
 * Reading and writing the standard streams (descriptors 0 to 2) is not counted: the program's
 * messages are how a test learns what happened. Calls made inside the C library itself (its own
 * locale and configuration files) do not come through here. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static atomic_long g_count;
static long g_failAt;
static int g_noTmpfile;
static const char* g_reportFile;
static const char* volatile g_failedCall;

static void report(void)
{
    if (!g_reportFile)
        return;
    int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    ssize_t (*realWrite)(int, const void*, size_t) =
        (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    int (*realClose)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
    const int fd = realOpen(g_reportFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[128];
    const int n = snprintf(line, sizeof line, "%ld %s\n", (long)atomic_load(&g_count),
                           g_failedCall ? g_failedCall : "-");
    if (n > 0)
        realWrite(fd, line, (size_t)n);
    realClose(fd);
}

__attribute__((constructor)) static void start(void)
{
    const char* at = getenv("LMB_FAULT_AT");
    g_failAt = at ? atol(at) : 0;
    g_noTmpfile = getenv("LMB_FAULT_NO_TMPFILE") != NULL;
    g_reportFile = getenv("LMB_FAULT_REPORT");
    atexit(report);
}

/* Counts one call; true when this is the one to fail. */
static int failHere(const char* name)
{
    const long n = atomic_fetch_add(&g_count, 1) + 1;
    if (g_failAt > 0 && n == g_failAt) {
        g_failedCall = name;
        return 1;
    }
    return 0;
}

/* The next definition of `name` (the C library's), looked up once. */
#define REAL(name)                                                                                           \
    static __typeof__(&name) real_##name;                                                                    \
    if (!real_##name)                                                                                        \
    real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

static int openFails(const char* name, int flags)
{
    if (g_noTmpfile && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return 1;
    }
    if (failHere(name)) {
        errno = EMFILE;
        return 1;
    }
    return 0;
}

static mode_t modeArg(int flags, va_list ap)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(ap, int) : 0;
}

int open(const char* path, int flags, ...)
{
    REAL(open);
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    if (openFails("open", flags))
        return -1;
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    REAL(open64);
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    if (openFails("open", flags))
        return -1;
    return real_open64(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    REAL(openat);
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    if (openFails("openat", flags))
        return -1;
    return real_openat(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...)
{
    REAL(openat64);
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    if (openFails("openat", flags))
        return -1;
    return real_openat64(dir, path, flags, mode);
}

ssize_t read(int fd, void* buf, size_t n)
{
    REAL(read);
    if (fd > 2 && failHere("read")) {
        errno = EIO;
        return -1;
    }
    return real_read(fd, buf, n);
}

ssize_t pread(int fd, void* buf, size_t n, off_t at)
{
    REAL(pread);
    if (failHere("pread")) {
        errno = EIO;
        return -1;
    }
    return real_pread(fd, buf, n, at);
}

ssize_t pread64(int fd, void* buf, size_t n, off_t at)
{
    REAL(pread64);
    if (failHere("pread")) {
        errno = EIO;
        return -1;
    }
    return real_pread64(fd, buf, n, at);
}

ssize_t write(int fd, const void* buf, size_t n)
{
    REAL(write);
    if (fd > 2 && failHere("write")) {
        errno = ENOSPC;
        return -1;
    }
    return real_write(fd, buf, n);
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    REAL(writev);
    if (fd > 2 && failHere("writev")) {
        errno = ENOSPC;
        return -1;
    }
    return real_writev(fd, iov, count);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at)
{
    REAL(pwrite);
    if (failHere("pwrite")) {
        errno = ENOSPC;
        return -1;
    }
    return real_pwrite(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at)
{
    REAL(pwrite64);
    if (failHere("pwrite")) {
        errno = ENOSPC;
        return -1;
    }
    return real_pwrite64(fd, buf, n, at);
}

ssize_t copy_file_range(int in, off_t* inAt, int out, off_t* outAt, size_t n, unsigned flags)
{
    REAL(copy_file_range);
    if (failHere("copy_file_range")) {
        errno = EIO;
        return -1;
    }
    return real_copy_file_range(in, inAt, out, outAt, n, flags);
}

ssize_t splice(int in, loff_t* inAt, int out, loff_t* outAt, size_t n, unsigned flags)
{
    REAL(splice);
    if (failHere("splice")) {
        errno = EIO;
        return -1;
    }
    return real_splice(in, inAt, out, outAt, n, flags);
}

ssize_t sendfile(int out, int in, off_t* at, size_t n)
{
    REAL(sendfile);
    if (failHere("sendfile")) {
        errno = EIO;
        return -1;
    }
    return real_sendfile(out, in, at, n);
}

ssize_t sendfile64(int out, int in, off_t* at, size_t n)
{
    REAL(sendfile64);
    if (failHere("sendfile")) {
        errno = EIO;
        return -1;
    }
    return real_sendfile64(out, in, at, n);
}

int fsync(int fd)
{
    REAL(fsync);
    if (failHere("fsync")) {
        errno = EIO;
        return -1;
    }
    return real_fsync(fd);
}

int fdatasync(int fd)
{
    REAL(fdatasync);
    if (failHere("fdatasync")) {
        errno = EIO;
        return -1;
    }
    return real_fdatasync(fd);
}

int close(int fd)
{
    REAL(close);
    if (fd > 2 && failHere("close")) {
        /* The descriptor is gone all the same, as after a real failure of close. */
        real_close(fd);
        errno = EIO;
        return -1;
    }
    return real_close(fd);
}

int rename(const char* from, const char* to)
{
    REAL(rename);
    if (failHere("rename")) {
        errno = EIO;
        return -1;
    }
    return real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    REAL(renameat);
    if (failHere("renameat")) {
        errno = EIO;
        return -1;
    }
    return real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    REAL(renameat2);
    if (failHere("renameat2")) {
        errno = EIO;
        return -1;
    }
    return real_renameat2(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    REAL(linkat);
    if (failHere("linkat")) {
        errno = EIO;
        return -1;
    }
    return real_linkat(fromDir, from, toDir, to, flags);
}

DIR* opendir(const char* path)
{
    REAL(opendir);
    if (failHere("opendir")) {
        errno = EMFILE;
        return NULL;
    }
    return real_opendir(path);
}

DIR* fdopendir(int fd)
{
    REAL(fdopendir);
    if (failHere("fdopendir")) {
        errno = EMFILE;
        return NULL;
    }
    return real_fdopendir(fd);
}

struct dirent* readdir(DIR* dir)
{
    REAL(readdir);
    if (failHere("readdir")) {
        errno = EIO;
        return NULL;
    }
    return real_readdir(dir);
}

struct dirent64* readdir64(DIR* dir)
{
    REAL(readdir64);
    if (failHere("readdir")) {
        errno = EIO;
        return NULL;
    }
    return real_readdir64(dir);
}
