"""Certificates for the test portal's TLS web bases, made on the spot by
openssl: a certificate authority of the run and a server certificate it
issues for localhost and 127.0.0.1. The keys live in a temporary folder that
is removed afterwards. The test trusts the authority (its DER form, copied
where the test program reads it) in its own Wine prefix only. A self-signed
certificate for the same names stands for a server nobody should trust."""

import os
import shutil
import subprocess
import tempfile
from contextlib import contextmanager

AUTHORITY_EXTENSIONS = """[req]
distinguished_name = name
[name]
[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
"""

SERVER_EXTENSIONS = """basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1
authorityKeyIdentifier = keyid
subjectKeyIdentifier = hash
"""


def _openssl(*arguments, **options):
    return subprocess.run(["openssl", *arguments], check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, **options).stdout


def _write(path, text):
    with open(path, "w") as file:
        file.write(text)
    return path


@contextmanager
def portal_certificate(authority_der_copy):
    """Yields (certificate file, key file) of a server certificate issued by
    an authority made for the run, whose DER form goes to authority_der_copy."""
    folder = tempfile.mkdtemp(prefix="lumo-tls-")
    try:
        def path(name):
            return os.path.join(folder, name)

        _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                 "-subj", "/CN=Lumo Test Portal CA", "-keyout", path("ca.key"), "-out", path("ca.crt"),
                 "-config", _write(path("ca.cnf"), AUTHORITY_EXTENSIONS), "-extensions", "authority")
        _openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost",
                 "-keyout", path("portal.key"), "-out", path("portal.csr"))
        _openssl("x509", "-req", "-in", path("portal.csr"), "-days", "2", "-set_serial", "1",
                 "-CA", path("ca.crt"), "-CAkey", path("ca.key"),
                 "-extfile", _write(path("portal.ext"), SERVER_EXTENSIONS), "-out", path("portal.crt"))
        der = _openssl("x509", "-in", path("ca.crt"), "-outform", "DER")
        with open(authority_der_copy, "wb") as copy:
            copy.write(der)
        yield path("portal.crt"), path("portal.key")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


@contextmanager
def self_signed_certificate():
    """Yields (certificate file, key file) of a certificate for the same names
    that vouches for itself alone."""
    folder = tempfile.mkdtemp(prefix="lumo-tls-")
    try:
        cert, key = os.path.join(folder, "self.crt"), os.path.join(folder, "self.key")
        _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                 "-keyout", key, "-out", cert, "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                 "-addext", "extendedKeyUsage=serverAuth")
        yield cert, key
    finally:
        shutil.rmtree(folder, ignore_errors=True)
