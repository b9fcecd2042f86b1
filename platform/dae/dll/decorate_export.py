#!/usr/bin/env python3
"""Renames one exported symbol of a 32-bit ELF shared library in place.

ELF linkers read '@' in a symbol name as a version tag, so a stdcall-style
decorated export such as "_Name@0" cannot be linked directly. The library is
linked with a stand-in name of the same length and a SysV hash table only;
this script writes the decorated name over it in .dynstr and rebuilds the
hash chains, which the dynamic loader then searches.

usage: decorate_export.py LIBRARY STAND_IN_NAME DECORATED_NAME
"""
import struct
import sys


def elf_hash(name):
    h = 0
    for c in name:
        h = ((h << 4) + c) & 0xFFFFFFFF
        g = h & 0xF0000000
        if g:
            h ^= g >> 24
        h &= ~g & 0xFFFFFFFF
    return h


def main():
    path, stand_in, decorated = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
    if len(stand_in) != len(decorated):
        sys.exit("names must have the same length")
    data = bytearray(open(path, "rb").read())
    if data[:4] != b"\x7fELF" or data[4] != 1:
        sys.exit("not a 32-bit ELF file")
    shoff, = struct.unpack_from("<I", data, 0x20)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x2E)
    sections = [struct.unpack_from("<IIIIIIIIII", data, shoff + i * shentsize) for i in range(shnum)]
    names_offset = sections[shstrndx][4]

    def section_name(s):
        start = names_offset + s[0]
        return bytes(data[start:data.index(0, start)]).decode()

    by_name = {section_name(s): s for s in sections}
    if ".gnu.hash" in by_name:
        sys.exit("link with --hash-style=sysv")
    dynsym, dynstr, hashsec = by_name[".dynsym"], by_name[".dynstr"], by_name[".hash"]
    str_off = dynstr[4]
    target = str_off + bytes(data[str_off:str_off + dynstr[5]]).find(b"\0" + stand_in + b"\0") + 1
    if target == str_off:
        sys.exit("stand-in name not found")
    data[target:target + len(decorated)] = decorated

    count = dynsym[5] // 16
    names = []
    for i in range(count):
        st_name, = struct.unpack_from("<I", data, dynsym[4] + i * 16)
        start = str_off + st_name
        names.append(bytes(data[start:data.index(0, start)]))
    h_off = hashsec[4]
    nbucket, nchain = struct.unpack_from("<II", data, h_off)
    if nchain != count:
        sys.exit("hash table does not match the symbol table")
    buckets = [0] * nbucket
    chains = [0] * nchain
    for i in range(count - 1, 0, -1):
        b = elf_hash(names[i]) % nbucket
        chains[i] = buckets[b]
        buckets[b] = i
    struct.pack_into("<%dI" % (nbucket + nchain), data, h_off + 8, *(buckets + chains))
    open(path, "wb").write(bytes(data))


main()
