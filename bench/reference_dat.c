/* The yardstick for matching zipped images against a DAT: the least a
 * program can do. It loads a list of "SIZE CRC" lines (decimal size,
 * hexadecimal CRC-32 of the big-endian image, as the DAT has them) into a
 * hash table. For each archive named: read the end record and the central
 * directory; for each member inflate its first four bytes to learn its byte
 * order; a big-endian member is looked up by the size and CRC-32 the
 * directory gives, any other is inflated whole with zlib, brought to
 * big-endian order and its CRC-32 computed. Prints "FILE N" (the matching
 * line's number, from 1) or "FILE -" per member, "FILE error" for an
 * archive it cannot read. It is no part of qvrinfo.
 *   cc -O2 -o bench-reference-dat bench/reference_dat.c -lz */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#define TAIL (0xFFFFu + 22u)
#define CHUNK (1u << 16)

struct entry {
    uint64_t size;
    uint32_t crc;
    long line; /* 0: empty slot */
};

struct table {
    struct entry *slots;
    size_t mask;
};

static unsigned char tail[TAIL];
static unsigned char in[CHUNK], out[CHUNK];

static uint32_t le16(const unsigned char *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t le32(const unsigned char *p) { return le16(p) | le16(p + 2) << 16; }

static size_t slot_of(const struct table *t, uint64_t size, uint32_t crc)
{
    uint64_t h = (size * 0x9E3779B97F4A7C15ull) ^ crc;
    return (size_t)(h ^ h >> 29) & t->mask;
}

static int load(struct table *t, const char *path)
{
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    size_t lines = 0, capacity = 1024;
    unsigned long long size;
    unsigned crc;
    while (fscanf(f, "%llu %x", &size, &crc) == 2) ++lines;
    while (capacity < 2 * lines) capacity *= 2;
    t->slots = calloc(capacity, sizeof *t->slots);
    t->mask = capacity - 1;
    if (!t->slots) return fclose(f), -1;
    rewind(f);
    for (long line = 1; fscanf(f, "%llu %x", &size, &crc) == 2; ++line) {
        size_t i = slot_of(t, size, crc);
        while (t->slots[i].line) i = (i + 1) & t->mask;
        t->slots[i] = (struct entry){size, crc, line};
    }
    fclose(f);
    return 0;
}

static long lookup(const struct table *t, uint64_t size, uint32_t crc)
{
    for (size_t i = slot_of(t, size, crc); t->slots[i].line; i = (i + 1) & t->mask)
        if (t->slots[i].size == size && t->slots[i].crc == crc) return t->slots[i].line;
    return 0;
}

static void to_big_endian(unsigned char *p, size_t n, unsigned char first)
{
    unsigned char c;
    if (first == 0x37) {
        for (size_t i = 0; i + 1 < n; i += 2) c = p[i], p[i] = p[i + 1], p[i + 1] = c;
    } else if (first == 0x40) {
        for (size_t i = 0; i + 3 < n; i += 4) {
            c = p[i], p[i] = p[i + 3], p[i + 3] = c;
            c = p[i + 1], p[i + 1] = p[i + 2], p[i + 2] = c;
        }
    }
}

/* Inflates the member at offset: its first four bytes when whole is 0,
 * else all of it brought to big-endian order with its CRC-32 in *crc.
 * The output buffer is filled whole before it is swapped, so that no pair
 * or word is cut. Returns the bytes inflated, or -1. */
static long inflate_member(int fd, off_t offset, uint32_t compressed, int whole, unsigned char first[4], uint32_t *crc)
{
    z_stream zs;
    memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return -1;
    const uInt room = whole ? CHUNK : 4;
    long total = 0;
    int status = Z_OK;
    *crc = (uint32_t)crc32(0L, Z_NULL, 0);
    zs.next_out = out;
    zs.avail_out = room;
    for (;;) {
        if (zs.avail_in == 0 && compressed != 0) {
            size_t take = compressed < CHUNK ? compressed : CHUNK;
            ssize_t got = pread(fd, in, take, offset);
            if (got <= 0) break;
            offset += got;
            compressed -= (uint32_t)got;
            zs.next_in = in;
            zs.avail_in = (uInt)got;
        }
        status = inflate(&zs, Z_NO_FLUSH);
        int last = status != Z_OK || (zs.avail_in == 0 && compressed == 0);
        if (zs.avail_out != 0 && !last) continue;
        size_t n = room - zs.avail_out;
        if (total == 0 && n >= 4) memcpy(first, out, 4);
        total += (long)n;
        if (!whole) break;
        to_big_endian(out, n, first[0]);
        *crc = (uint32_t)crc32(*crc, out, (uInt)n);
        if (last) break;
        zs.next_out = out;
        zs.avail_out = room;
    }
    inflateEnd(&zs);
    return total >= 4 ? total : -1;
}

/* Matches every member of the archive at path; -1 when unreadable. */
static int match_archive(const struct table *t, const char *path)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0) return -1;
    struct stat st;
    int result = -1;
    if (fstat(fd, &st) != 0 || st.st_size < 22) goto done;
    size_t tail_size = st.st_size < (off_t)TAIL ? (size_t)st.st_size : TAIL;
    if (pread(fd, tail, tail_size, st.st_size - (off_t)tail_size) != (ssize_t)tail_size) goto done;
    long end = -1;
    for (long i = (long)tail_size - 22; i >= 0; --i)
        if (le32(tail + i) == 0x06054b50) { end = i; break; }
    if (end < 0) goto done;
    uint32_t members = le16(tail + end + 10), dir_size = le32(tail + end + 12), dir_at = le32(tail + end + 16);
    unsigned char *dir = malloc(dir_size ? dir_size : 1);
    if (!dir || pread(fd, dir, dir_size, dir_at) != (ssize_t)dir_size) { free(dir); goto done; }
    result = 0;
    for (uint32_t m = 0, at = 0; m < members && at + 46 <= dir_size; ++m) {
        const unsigned char *e = dir + at;
        if (le32(e) != 0x02014b50) { result = -1; break; }
        uint32_t method = le16(e + 10), crc = le32(e + 16), compressed = le32(e + 20), size = le32(e + 24);
        off_t offset = le32(e + 42);
        at += 46 + le16(e + 28) + le16(e + 30) + le16(e + 32);
        unsigned char local[30], first[4] = {0};
        if (method != 8 || pread(fd, local, 30, offset) != 30 || le32(local) != 0x04034b50) { result = -1; break; }
        offset += 30 + le16(local + 26) + le16(local + 28);
        uint32_t unused;
        if (inflate_member(fd, offset, compressed, 0, first, &unused) < 0) { result = -1; break; }
        if (first[0] != 0x80 && inflate_member(fd, offset, compressed, 1, first, &crc) != (long)size) {
            result = -1;
            break;
        }
        long line = lookup(t, size, crc);
        if (line) printf("%s %ld\n", path, line);
        else printf("%s -\n", path);
    }
    free(dir);
done:
    close(fd);
    return result;
}

int main(int argc, char **argv)
{
    struct table t;
    if (argc < 2 || load(&t, argv[1]) != 0) {
        fprintf(stderr, "usage: bench-reference-dat LIST ARCHIVE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i)
        if (match_archive(&t, argv[i]) != 0) {
            printf("%s error\n", argv[i]);
            status = 1;
        }
    free(t.slots);
    return status;
}
