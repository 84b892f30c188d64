/* The yardstick for verifying zipped images: the least a program can do.
 * For each archive named, every member found through the central
 * directory is inflated whole with zlib and, chunk by chunk, its CRC-32,
 * MD5 and SHA-1 computed one after another (libcrypto's digests), in one
 * thread. Prints "FILE CRC MD5 SHA1" per member, "FILE error" for an
 * archive it cannot read. With --inflate-only it inflates and prints the
 * size alone: the floor under identifying one image with its hashes.
 * It is no part of qvrinfo.
 *   cc -O2 -o bench-reference-verify bench/reference_verify.c -lz -lcrypto */
#include <fcntl.h>
#include <openssl/evp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#define TAIL (0xFFFFu + 22u)
#define CHUNK (1u << 17)

static unsigned char tail[TAIL];
static unsigned char in[CHUNK], out[CHUNK];

static uint32_t le16(const unsigned char *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t le32(const unsigned char *p) { return le16(p) | le16(p + 2) << 16; }

struct hashes {
    int on;
    uint32_t crc;
    EVP_MD_CTX *md5, *sha1;
};

static void hash(struct hashes *h, const unsigned char *p, size_t n)
{
    if (!h->on) return;
    h->crc = (uint32_t)crc32(h->crc, p, (uInt)n);
    EVP_DigestUpdate(h->md5, p, n);
    EVP_DigestUpdate(h->sha1, p, n);
}

static void print_digest(EVP_MD_CTX *ctx)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    putchar(' ');
    for (unsigned i = 0; i < length; ++i) printf("%02x", digest[i]);
}

/* Inflates the member at offset through h; the bytes inflated, or -1. */
static long inflate_member(int fd, off_t offset, uint32_t compressed, struct hashes *h)
{
    z_stream zs;
    memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return -1;
    long total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (zs.avail_in == 0) {
            if (compressed == 0) break;
            size_t take = compressed < CHUNK ? compressed : CHUNK;
            ssize_t got = pread(fd, in, take, offset);
            if (got <= 0) break;
            offset += got;
            compressed -= (uint32_t)got;
            zs.next_in = in;
            zs.avail_in = (uInt)got;
        }
        zs.next_out = out;
        zs.avail_out = CHUNK;
        status = inflate(&zs, Z_NO_FLUSH);
        size_t n = CHUNK - zs.avail_out;
        hash(h, out, n);
        total += (long)n;
    }
    inflateEnd(&zs);
    return status == Z_STREAM_END ? total : -1;
}

static int verify_archive(const char *path, int inflate_only)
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
    struct hashes h = {!inflate_only, 0, EVP_MD_CTX_new(), EVP_MD_CTX_new()};
    for (uint32_t m = 0, at = 0; m < members && at + 46 <= dir_size; ++m) {
        const unsigned char *e = dir + at;
        if (le32(e) != 0x02014b50) { result = -1; break; }
        uint32_t method = le16(e + 10), compressed = le32(e + 20);
        off_t offset = le32(e + 42);
        at += 46 + le16(e + 28) + le16(e + 30) + le16(e + 32);
        unsigned char local[30];
        if (method != 8 || pread(fd, local, 30, offset) != 30 || le32(local) != 0x04034b50) { result = -1; break; }
        offset += 30 + le16(local + 26) + le16(local + 28);
        h.crc = (uint32_t)crc32(0L, Z_NULL, 0);
        EVP_DigestInit_ex(h.md5, EVP_md5(), NULL);
        EVP_DigestInit_ex(h.sha1, EVP_sha1(), NULL);
        long size = inflate_member(fd, offset, compressed, &h);
        if (size < 0) { result = -1; break; }
        if (inflate_only) {
            printf("%s %ld\n", path, size);
            continue;
        }
        printf("%s %08x", path, (unsigned)h.crc);
        print_digest(h.md5);
        print_digest(h.sha1);
        putchar('\n');
    }
    EVP_MD_CTX_free(h.md5);
    EVP_MD_CTX_free(h.sha1);
    free(dir);
done:
    close(fd);
    return result;
}

int main(int argc, char **argv)
{
    int inflate_only = argc > 1 && strcmp(argv[1], "--inflate-only") == 0;
    int status = 0;
    for (int i = 1 + inflate_only; i < argc; ++i)
        if (verify_archive(argv[i], inflate_only) != 0) {
            printf("%s error\n", argv[i]);
            status = 1;
        }
    return status;
}
