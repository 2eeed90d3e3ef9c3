"""A certificate for the test portal's TLS web base, made on the spot by
openssl for 127.0.0.1 (and localhost); its key lives in a temporary folder
that is removed afterwards. The test trusts the certificate (its DER form,
copied where the test program reads it) in its own Wine prefix only."""

import os
import shutil
import subprocess
import tempfile
from contextlib import contextmanager


@contextmanager
def portal_certificate(der_copy):
    """Yields (certificate file, key file) and writes the DER form to der_copy."""
    folder = tempfile.mkdtemp(prefix="lumo-tls-")
    try:
        cert, key = os.path.join(folder, "portal.crt"), os.path.join(folder, "portal.key")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert,
                        "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                        "-addext", "extendedKeyUsage=serverAuth"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        der = subprocess.run(["openssl", "x509", "-in", cert, "-outform", "DER"],
                             check=True, stdout=subprocess.PIPE).stdout
        with open(der_copy, "wb") as copy:
            copy.write(der)
        yield cert, key
    finally:
        shutil.rmtree(folder, ignore_errors=True)
