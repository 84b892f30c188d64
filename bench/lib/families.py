"""Collections for the DAT and cache benchmarks: zipped images of one size
and byte order that differ only in their last bytes, so that the shared part
is deflated and hashed once however many there are, and the DAT that lists
each of them by its big-endian size, CRC-32, MD5 and SHA-1."""

import hashlib
import os
import random
import zlib
from xml.sax.saxutils import escape, quoteattr

from lib.images import make_game_payload, make_head, make_payload, to_stored, write_zip

TAIL = 64          # the bytes of its own that each image ends with
PER_FOLDER = 100   # archives in a folder, ten folders to a folder above


class Family:
    """game_like: data that deflates about 2 to 1, for the measures that
    inflate whole images; otherwise about 70 to 1, where only the start of
    each is read and ten thousand of the first would fill 20 GB."""

    def __init__(self, seed, image_size, order, game_like):
        rng = random.Random(seed)
        payload = (make_game_payload if game_like else make_payload)(rng, image_size)
        head, self.pair = make_head(rng, payload)
        head[0x20:0x34] = b'BENCH DAT IMAGE'.ljust(20)
        prefix = bytes(head) + payload[:-TAIL]
        self.size, self.order = image_size, order
        self.md5, self.sha1 = hashlib.md5(prefix), hashlib.sha1(prefix)
        self.crc = zlib.crc32(prefix)
        stored = to_stored(prefix, order)
        self.stored_crc = zlib.crc32(stored)
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        self.stream = packer.compress(stored) + packer.flush(zlib.Z_FULL_FLUSH)

    @staticmethod
    def tail(number, variant):
        return f'bench image {number:08d} variant {variant:04d} '.encode('ascii').ljust(TAIL, b'.')

    def facts(self, number, variant=0):
        """Size and hashes of the image's big-endian form, as a DAT lists them."""
        tail = self.tail(number, variant)
        md5, sha1 = self.md5.copy(), self.sha1.copy()
        md5.update(tail)
        sha1.update(tail)
        return {'size': self.size, 'crc': f'{zlib.crc32(tail, self.crc):08x}', 'md5': md5.hexdigest(),
                'sha1': sha1.hexdigest()}

    def write(self, path, member_name, number, variant=0):
        """The archive of image `number`; `variant` gives the same image
        other last bytes (a changed file of the same size)."""
        tail = to_stored(self.tail(number, variant), self.order)
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        stream = self.stream + packer.compress(tail) + packer.flush()
        write_zip(path, member_name, stream, zlib.crc32(tail, self.stored_crc), self.size)


def make_tree(root, family, count, first=0):
    """count archives in folders of PER_FOLDER under root; their paths,
    relative to root."""
    files = []
    for i in range(count):
        number = first + i
        folder = os.path.join('set%02d' % (i // (10 * PER_FOLDER)), 'part%02d' % (i // PER_FOLDER % 10))
        if i % PER_FOLDER == 0:
            os.makedirs(os.path.join(root, folder))
        relative = os.path.join(folder, 'game%06d.zip' % number)
        family.write(os.path.join(root, relative), 'game%06d.%s' % (number, extension(family.order)), number)
        files.append(relative)
    return files


def extension(order):
    return {'big-endian': 'z64', 'byte-swapped': 'v64', 'little-endian': 'n64'}[order]


def write_dat(path, name, roms):
    """A DAT in the XML form, one game of one rom for each (number, facts);
    refuses to replace a file."""
    with open(path, 'x', encoding='utf-8') as out:
        out.write('<?xml version="1.0"?>\n<datafile>\n')
        out.write(f'\t<header>\n\t\t<name>{escape(name)}</name>\n\t</header>\n')
        for number, facts in roms:
            out.write(f'\t<game name={quoteattr("Bench Game %06d" % number)}>\n')
            out.write(f'\t\t<rom name={quoteattr("game%06d.z64" % number)} size="{facts["size"]}" '
                      f'crc="{facts["crc"]}" md5="{facts["md5"]}" sha1="{facts["sha1"]}"/>\n')
            out.write('\t</game>\n')
        out.write('</datafile>\n')


def write_size_list(path, roms):
    """The same entries as "SIZE CRC" lines, for the C references."""
    with open(path, 'x', encoding='ascii') as out:
        for _, facts in roms:
            out.write(f'{facts["size"]} {facts["crc"]}\n')
