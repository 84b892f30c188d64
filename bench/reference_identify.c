/* The yardstick for identifying zipped images: the least a program can do.
 * For each file named: find the first member through the zip's central
 * directory, inflate its first 0x101000 bytes with zlib (or read them when
 * stored), bring them to big-endian order, take the CRC-32 of the boot code
 * for the chip and compute CRC1/CRC2. Prints "FILE CRC1 CRC2" or
 * "FILE error". No checks beyond what keeps it from crashing. It is no
 * part of qvrinfo.
 *   cc -O2 -o bench-reference-identify bench/reference_identify.c -lz */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#define CHECKED_END 0x101000u
#define TAIL (0xFFFFu + 22u)

static unsigned char image[CHECKED_END];
static unsigned char chunk[1 << 16];

static uint32_t le16(const unsigned char *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t le32(const unsigned char *p) { return le16(p) | le16(p + 2) << 16; }
static uint32_t be32(const unsigned char *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* The first member's start into image; its length, or -1. */
static long read_first_member(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 22) return -1;
    size_t tail = st.st_size < (off_t)TAIL ? (size_t)st.st_size : TAIL;
    off_t tail_at = st.st_size - (off_t)tail;
    if (pread(fd, image, tail, tail_at) != (ssize_t)tail) return -1;
    long end = -1;
    for (long i = (long)tail - 22; i >= 0; --i)
        if (le32(image + i) == 0x06054b50) { end = i; break; }
    if (end < 0) return -1;
    unsigned char entry[46], local[30];
    if (pread(fd, entry, 46, le32(image + end + 16)) != 46 || le32(entry) != 0x02014b50) return -1;
    uint32_t method = le16(entry + 10), compressed = le32(entry + 20), size = le32(entry + 24);
    off_t offset = le32(entry + 42);
    if (pread(fd, local, 30, offset) != 30 || le32(local) != 0x04034b50) return -1;
    offset += 30 + le16(local + 26) + le16(local + 28);
    size_t want = size < CHECKED_END ? size : CHECKED_END;
    if (method == 0) return pread(fd, image, want, offset) == (ssize_t)want ? (long)want : -1;
    if (method != 8) return -1;

    z_stream zs;
    memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return -1;
    zs.next_out = image;
    zs.avail_out = (uInt)want;
    int status = Z_OK;
    while (zs.avail_out != 0 && status == Z_OK && compressed != 0) {
        size_t take = compressed < sizeof chunk ? compressed : sizeof chunk;
        ssize_t got = pread(fd, chunk, take, offset);
        if (got <= 0) break;
        offset += got;
        compressed -= (uint32_t)got;
        zs.next_in = chunk;
        zs.avail_in = (uInt)got;
        status = inflate(&zs, Z_NO_FLUSH);
    }
    long length = (long)(want - zs.avail_out);
    inflateEnd(&zs);
    return length;
}

static void to_big_endian(long length)
{
    unsigned char t;
    if (image[0] == 0x37) {
        for (long i = 0; i + 1 < length; i += 2) t = image[i], image[i] = image[i + 1], image[i + 1] = t;
    } else if (image[0] == 0x40) {
        for (long i = 0; i + 3 < length; i += 4) {
            t = image[i], image[i] = image[i + 3], image[i + 3] = t;
            t = image[i + 1], image[i + 1] = image[i + 2], image[i + 2] = t;
        }
    }
}

static int checksum(uint32_t *crc1, uint32_t *crc2)
{
    uint32_t boot = (uint32_t)crc32(0L, image + 0x40, 0x1000 - 0x40), seed;
    int chip;
    switch (boot) {
    case 0x6170A4A1: chip = 6101, seed = 0xF8CA4DDC; break;
    case 0x90BB6CB5: chip = 6102, seed = 0xF8CA4DDC; break;
    case 0x0B050EE0: chip = 6103, seed = 0xA3886759; break;
    case 0x98BC2C86: chip = 6105, seed = 0xDF26F436; break;
    case 0xACC8580A: chip = 6106, seed = 0x1FEA617A; break;
    default: return -1;
    }
    uint32_t t1 = seed, t2 = seed, t3 = seed, t4 = seed, t5 = seed, t6 = seed;
    for (uint32_t p = 0x1000; p < CHECKED_END; p += 4) {
        uint32_t d = be32(image + p), s = d & 31, r = s ? (d << s) | (d >> (32 - s)) : d;
        if (t6 + d < t6) ++t4;
        t6 += d;
        t3 ^= d;
        t5 += r;
        t2 ^= t2 < d ? t6 ^ d : r;
        t1 += d ^ (chip == 6105 ? be32(image + 0x750 + (p & 0xFF)) : t5);
    }
    if (chip == 6103) *crc1 = (t6 ^ t4) + t3, *crc2 = (t5 ^ t2) + t1;
    else if (chip == 6106) *crc1 = (t6 * t4) + t3, *crc2 = (t5 * t2) + t1;
    else *crc1 = t6 ^ t4 ^ t3, *crc2 = t5 ^ t2 ^ t1;
    return 0;
}

int main(int argc, char **argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        int fd = open(argv[i], O_RDONLY);
        long length = fd < 0 ? -1 : read_first_member(fd);
        if (fd >= 0) close(fd);
        uint32_t crc1, crc2;
        if (length == (long)CHECKED_END) to_big_endian(length);
        if (length != (long)CHECKED_END || checksum(&crc1, &crc2) != 0) {
            printf("%s error\n", argv[i]);
            status = 1;
            continue;
        }
        printf("%s %08X %08X\n", argv[i], (unsigned)crc1, (unsigned)crc2);
    }
    return status;
}
