#!/usr/bin/env python3
"""Where the browser build's bytes go: the code of a module linked with --profiling-funcs,
summed by the library that defines each function, and its data segments.

Usage: code-sizes.py MODULE.wasm LINK_DIR
LINK_DIR is the folder the module was linked in (build-web/game/app); its link response file
names the libraries. Functions no library defines are emscripten's own (libc, libc++, malloc).
"""
import os
import re
import subprocess
import sys


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def sections(data):
    at = 8
    while at < len(data):
        kind = data[at]
        size, at = leb(data, at + 1)
        yield kind, data[at:at + size]
        at += size


def read_module(path):
    data = open(path, 'rb').read()
    imported = 0
    bodies = []
    names = {}
    data_bytes = 0
    for kind, body in sections(data):
        if kind == 2:  # imports: functions among them take the first indices
            count, at = leb(body, 0)
            for _ in range(count):
                for _ in range(2):
                    length, at = leb(body, at)
                    at += length
                what = body[at]
                at += 1
                if what == 0:
                    imported += 1
                    _, at = leb(body, at)
                elif what == 1:
                    at += 1
                    flags, at = leb(body, at)
                    _, at = leb(body, at)
                    if flags & 1:
                        _, at = leb(body, at)
                elif what == 2:
                    flags, at = leb(body, at)
                    _, at = leb(body, at)
                    if flags & 1:
                        _, at = leb(body, at)
                else:
                    at += 2
        elif kind == 10:
            count, at = leb(body, 0)
            for _ in range(count):
                size, at = leb(body, at)
                bodies.append(size)
                at += size
        elif kind == 11:
            data_bytes = len(body)
        elif kind == 0:
            length, at = leb(body, 0)
            if body[at:at + length] != b'name':
                continue
            at += length
            while at < len(body):
                sub = body[at]
                size, at = leb(body, at + 1)
                end = at + size
                if sub == 1:
                    count, at = leb(body, at)
                    for _ in range(count):
                        index, at = leb(body, at)
                        length, at = leb(body, at)
                        names[index] = body[at:at + length].decode('utf-8', 'replace')
                        at += length
                at = end
    return imported, bodies, names, data_bytes


def library_symbols(link_dir):
    rsp = open(os.path.join(link_dir, 'CMakeFiles/mathdrift.dir/linkLibs.rsp')).read()
    owner = {}
    objects = open(os.path.join(link_dir, 'CMakeFiles/mathdrift.dir/objects1')).read().split()
    for lib in [o for o in objects] + re.findall(r'"?([^"\s]+\.a)"?', rsp):
        path = os.path.normpath(os.path.join(link_dir, lib))
        name = re.sub(r'^lib|\.a$|\.o$', '', os.path.basename(path))
        if name.endswith('.cpp'):
            name = 'app'
        listing = subprocess.run(
            ['emnm', '--defined-only', '--demangle', '--format=just-symbols', path],
            capture_output=True, text=True).stdout
        for symbol in listing.splitlines():
            owner.setdefault(symbol, name)
    return owner


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    imported, bodies, names, data_bytes = read_module(sys.argv[1])
    owner = library_symbols(sys.argv[2])
    totals = {}
    for i, size in enumerate(bodies):
        name = names.get(imported + i, '')
        lib = owner.get(name, 'emscripten (libc, libc++, malloc)')
        totals[lib] = totals.get(lib, 0) + size
    print(f'{"code of":<36} {"bytes":>10}')
    for lib, size in sorted(totals.items(), key=lambda item: -item[1]):
        print(f'{lib:<36} {size:>10,}')
    print(f'{"all code":<36} {sum(bodies):>10,}')
    print(f'{"data segments":<36} {data_bytes:>10,}')


if __name__ == '__main__':
    main()
