"""Upgrade lists, packages and cabinets for the upgrade agent's tests.

Packages (compound files) are written by our MakePackage tool under Wine,
cabinets by Debian's gcab (uncompressed or MSZIP), signatures by Debian's
osslsigncode with certificates openssl makes on the spot (no key is kept).
Names that no tool writes ("..\\x", "C:\\x") are patched into the bytes in
place of same-length markers.
"""

import hashlib
import os
import shutil
import struct
import subprocess


# Characters of element arguments beyond which they go to MakePackage in
# a list file: a Windows command line holds 32767.
LONGEST_ARGUMENTS = 16000


def to_windows(path):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Fixtures:
    def __init__(self, root, make_package, wine="wine64"):
        self.root = os.path.abspath(root)
        self.make_package_exe = make_package
        self.wine = wine
        self.scratch = os.path.join(self.root, "scratch")
        os.makedirs(self.scratch, exist_ok=True)

    def path(self, *parts):
        full = os.path.join(self.root, *parts)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def write(self, relative, data):
        full = self.path(relative)
        with open(full, "wb") as out:
            out.write(data if isinstance(data, bytes) else data.encode("gb2312"))
        return full

    def make_package(self, pak_path, elements):
        """elements: {"a/b/name": bytes}; "/" separates storages."""
        arguments = []
        for index, (element, data) in enumerate(sorted(elements.items())):
            source = os.path.join(self.scratch, "stream%d.bin" % index)
            with open(source, "wb") as out:
                out.write(data)
            arguments.append("%s=%s" % (element, to_windows(source)))
        if sum(len(argument) + 1 for argument in arguments) > LONGEST_ARGUMENTS:
            listing = os.path.join(self.scratch, "elements.txt")
            with open(listing, "w", encoding="utf-8") as out:
                out.write("".join(argument + "\n" for argument in arguments))
            arguments = ["@" + to_windows(listing)]
        subprocess.run([self.wine, self.make_package_exe, to_windows(pak_path)] + arguments,
                       check=True, stdin=subprocess.DEVNULL)
        return pak_path

    def make_cabinet(self, cab_path, files, compress):
        """files: [(stored name, source path)]; names keep their folders."""
        work = os.path.join(self.scratch, "cab")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        names = []
        for name, source in files:
            target = os.path.join(work, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(source, target)
            names.append(name)
        if os.path.exists(cab_path):
            os.remove(cab_path)
        subprocess.run(["gcab", "-c"] + (["-z"] if compress else []) + [os.path.abspath(cab_path)] + names,
                       check=True, cwd=work)
        return cab_path


def patch_bytes(path, marker, replacement):
    """Replaces the one occurrence of marker with a same-length replacement."""
    assert len(marker) == len(replacement)
    with open(path, "rb") as source:
        data = source.read()
    assert data.count(marker) == 1, (path, marker)
    with open(path, "wb") as out:
        out.write(data.replace(marker, replacement))


def change_signed_cabinet(source, target, marker, replacement):
    """A signed cabinet changed after signing: the marker replaced inside
    the data block that holds it, whose checksum is cleared (a block with
    checksum 0 goes unchecked), so the cabinet still unpacks. One folder,
    stored without compression, no set names; osslsigncode verify reports
    the digest's mismatch."""
    assert len(marker) == len(replacement)
    with open(source, "rb") as cab:
        data = bytearray(cab.read())
    assert data.count(marker) == 1, (source, marker)
    at = data.find(marker)
    flags, = struct.unpack_from("<H", data, 30)
    assert not flags & 0x0003, "no cabinet set"
    header_reserve, folder_reserve, block_reserve = struct.unpack_from("<HBB", data, 36) if flags & 4 else (0, 0, 0)
    folder = 36 + (4 + header_reserve if flags & 4 else 0)
    block, blocks, compression = struct.unpack_from("<IHH", data, folder)
    assert compression == 0, "stored without compression"
    for _ in range(blocks):
        size, = struct.unpack_from("<H", data, block + 4)
        start = block + 8 + block_reserve
        if start <= at < start + size:
            data[at:at + len(marker)] = replacement
            data[block:block + 4] = b"\0\0\0\0"
            break
        block = start + size
    else:
        raise AssertionError("the marker lies in no data block")
    with open(target, "wb") as out:
        out.write(data)
    verify = subprocess.run(["osslsigncode", "verify", "-in", target], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT).stdout
    assert b"MISMATCH" in verify, verify
    return target


def signed_cabinet_digest(data):
    """The SHA-256 of what a signed cabinet's digest covers: the header but
    for bytes 4-7 and 34-55, then everything up to the signature."""
    signature, = struct.unpack_from("<I", data, 44)
    return hashlib.sha256(data[0:4] + data[8:34] + data[56:signature]).digest()


def redigest_signed_cabinet(path, signed_source):
    """Rewrites the digest inside the signature of the signed cabinet at the
    path, which signed_source's signer made, to the digest of the cabinet's
    bytes as they are now; the signature's other bytes stay as they were."""
    with open(signed_source, "rb") as source:
        signed = signed_cabinet_digest(source.read())
    with open(path, "rb") as cab:
        data = bytearray(cab.read())
    signature, = struct.unpack_from("<I", data, 44)
    tail = bytes(data[signature:])
    assert tail.count(signed) == 1, path
    data[signature:] = tail.replace(signed, signed_cabinet_digest(data))
    with open(path, "wb") as out:
        out.write(data)
    return path


def change_signer_signature(source, target):
    """A signed cabinet whose signer's signature value (the end of the
    signature's DER, before the signer's padding) has one bit changed."""
    with open(source, "rb") as cab:
        data = bytearray(cab.read())
    signature, = struct.unpack_from("<I", data, 44)
    assert data[signature] == 0x30 and data[signature + 1] == 0x82, "a signature of 256 to 65535 bytes"
    length, = struct.unpack_from(">H", data, signature + 2)
    data[signature + 4 + length - 1] ^= 1
    with open(target, "wb") as out:
        out.write(data)
    return target


def copy_signature(signed_cabinet, signed_source, target):
    """A signed cabinet whose signature is replaced by a copy of
    signed_source's, re-digested to its own bytes."""
    with open(signed_cabinet, "rb") as cab:
        data = bytearray(cab.read())
    with open(signed_source, "rb") as source:
        copied = source.read()
    copied = copied[struct.unpack_from("<I", copied, 44)[0]:]
    data[struct.unpack_from("<I", data, 44)[0]:] = copied
    struct.pack_into("<I", data, 48, len(copied))
    with open(target, "wb") as out:
        out.write(data)
    return redigest_signed_cabinet(target, signed_source)


class Signer:
    """A self-made code-signing certificate; its key lives only in a scratch folder."""

    def __init__(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        self.key = os.path.join(folder, name + ".key.pem")
        self.cert = os.path.join(folder, name + ".cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=%s" % name, "-keyout", self.key, "-out", self.cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        der = subprocess.run(["openssl", "x509", "-in", self.cert, "-outform", "DER"],
                             check=True, stdout=subprocess.PIPE).stdout
        self.sha256 = hashlib.sha256(der).hexdigest()

    def sign(self, source, target):
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["osslsigncode", "sign", "-certs", self.cert, "-key", self.key,
                        "-in", source, "-out", target], check=True, stdout=subprocess.DEVNULL)
        return target


def upgrade_list(src_path, versions, root="versions", extra=""):
    items = "".join('  <version ID="%s"/>\r\n' % v for v in versions)
    return '<?xml version="1.0"?>\r\n<%s SrcPath="%s">\r\n%s%s</%s>\r\n' % (root, src_path, items, extra, root)
