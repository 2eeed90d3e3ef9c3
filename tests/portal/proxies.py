"""Debian's SOCKS and HTTP proxies on loopback ports, for the tests.

Dante (danted) serves SOCKS4 and SOCKS5; with `users` it asks SOCKS5
clients for a user name and password, checked against a passwd and shadow
file of its own through nss_wrapper, so no user of the machine is touched.
tinyproxy tunnels with HTTP CONNECT, with `user` behind Basic authorisation.
Squid tunnels with HTTP CONNECT behind Basic authorisation only, checked by
its own helper against an htpasswd file; it runs unprivileged from a
private configuration (as root it drops to nobody), without a cache.
Each runs in the foreground, kept by peer_keeper.py (it ends with the
caller, whatever ends the caller), with its files in a folder of the
caller's; none takes a name of the machine's, so each starts beside any
other copy of the same program. Squid's service name, which names its
shared-memory segments, is one of its own; its segments are removed when it
has ended, also when it was killed while it started.
"""

import os
import pwd
import secrets
import shutil
import socket
import subprocess
import time

from peer_keeper import remove_shm_segments, start_kept, stop_kept

START_SECONDS = 10
NSS_WRAPPER = "/usr/lib/x86_64-linux-gnu/libnss_wrapper.so"
SQUID = shutil.which("squid") or "/usr/sbin/squid"
SQUID_BASIC_AUTH = "/usr/lib/squid/basic_ncsa_auth"
# The SHA-512 crypt form of the tests' proxy password "s3cret".
PASSWORD_HASH = "$6$lumotest$pBpwDDSbdHsdU3HPQEzA2Ie1QE5TerwanVOczYFPFLeLQAStmf6Pefjp31JEgTBCIdND.nDpLoJUjS5YN.xDk0"
PROXY_USER = "lumo"
PROXY_PASSWORD = "s3cret"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_listening(port, process, log):
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise RuntimeError("proxy ended at start; see %s" % log)
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("proxy did not listen within %d s; see %s" % (START_SECONDS, log))


class Proxy:
    """shm_name: the service name of the proxy's shared-memory segments."""

    shm_name = None

    def __init__(self, folder, name):
        self.folder = folder
        self.name = name
        self.port = free_port()
        self.process = None

    def _run(self, command, env=None):
        log = os.path.join(self.folder, self.name + ".log")
        with open(log, "wb") as output:
            self.process = start_kept(command, self.shm_name, stdout=output, stderr=subprocess.STDOUT, env=env)
        wait_listening(self.port, self.process, log)
        return self

    def stop(self):
        if self.process:
            stop_kept(self.process)
        if self.shm_name:
            # The keeper removed them, unless it was killed itself.
            remove_shm_segments(self.shm_name)


class Dante(Proxy):
    def __init__(self, folder, with_password):
        super().__init__(folder, "danted-auth" if with_password else "danted")
        self.with_password = with_password

    def start(self):
        method = "username" if self.with_password else "none"
        config = os.path.join(self.folder, self.name + ".conf")
        with open(config, "w") as out:
            out.write(f"""logoutput: stderr
internal: 127.0.0.1 port = {self.port}
external: 127.0.0.1
clientmethod: none
socksmethod: {method}
user.privileged: root
user.unprivileged: nobody
client pass {{ from: 127.0.0.0/8 to: 0.0.0.0/0 }}
socks pass {{ from: 127.0.0.0/8 to: 127.0.0.0/8 log: connect }}
""")
        env = dict(os.environ)
        if self.with_password:
            passwd = os.path.join(self.folder, "passwd")
            shadow = os.path.join(self.folder, "shadow")
            group = os.path.join(self.folder, "group")
            with open(passwd, "w") as out:
                out.write("root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/:/bin/false\n"
                          f"{PROXY_USER}:x:4000:4000:proxy user:/:/bin/false\n")
            with open(shadow, "w") as out:
                out.write(f"{PROXY_USER}:{PASSWORD_HASH}:19000:0:99999:7:::\n")
            with open(group, "w") as out:
                out.write("root:x:0:\nnogroup:x:65534:\nlumo:x:4000:\n")
            env.update(LD_PRELOAD=NSS_WRAPPER, NSS_WRAPPER_PASSWD=passwd, NSS_WRAPPER_GROUP=group,
                       NSS_WRAPPER_SHADOW=shadow)
        # Its pid file and the lock files it makes in TMPDIR stay in its folder.
        env["TMPDIR"] = self.folder
        pid_file = os.path.join(self.folder, self.name + ".pid")
        return self._run([shutil.which("danted") or "/usr/sbin/danted", "-f", config, "-N", "1", "-p", pid_file], env)


class TinyProxy(Proxy):
    def __init__(self, folder, with_password):
        super().__init__(folder, "tinyproxy-auth" if with_password else "tinyproxy")
        self.with_password = with_password

    def start(self):
        config = os.path.join(self.folder, self.name + ".conf")
        auth = f"BasicAuth {PROXY_USER} {PROXY_PASSWORD}\n" if self.with_password else ""
        with open(config, "w") as out:
            out.write(f"""User nobody
Group nogroup
Port {self.port}
Listen 127.0.0.1
Timeout 30
MaxClients 20
Allow 127.0.0.1
LogLevel Info
{auth}""")
        return self._run([shutil.which("tinyproxy") or "/usr/bin/tinyproxy", "-d", "-c", config])


def write_squid_config(folder, port, user, access_log, rules):
    """Writes squid.conf into the folder and returns its path: Squid serves
    the loopback port without a cache, as the user, with every file it
    writes in the folder and no pinger or netdb file, then takes the access
    rules."""
    config = os.path.join(folder, "squid.conf")
    with open(config, "w") as out:
        out.write(f"""http_port 127.0.0.1:{port}
pid_filename {folder}/squid.pid
cache_log {folder}/cache.log
access_log {access_log}
cache_store_log none
coredump_dir {folder}
cache_effective_user {user}
cache deny all
shutdown_lifetime 0 seconds
pinger_enable off
netdb_filename none
""" + rules)
    return config


class Squid(Proxy):
    """Its access log (access.log in its folder) names every CONNECT target."""

    def __init__(self, folder):
        super().__init__(os.path.join(folder, "squid"), "squid")
        os.mkdir(self.folder)
        self.access_log = os.path.join(self.folder, "access.log")
        # Squid names its segments NAME-...; the default name is the
        # machine's Squid's, whose segments a Squid of another user cannot
        # replace.
        self.shm_name = "lumosquid" + secrets.token_hex(6)

    def start(self):
        passwords = os.path.join(self.folder, "passwd")
        hashed = subprocess.run(["openssl", "passwd", "-apr1", PROXY_PASSWORD], check=True,
                                capture_output=True, text=True).stdout.strip()
        with open(passwords, "w") as out:
            out.write(f"{PROXY_USER}:{hashed}\n")
        os.chmod(passwords, 0o644)
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.folder, nobody.pw_uid, nobody.pw_gid)
        config = write_squid_config(self.folder, self.port, "nobody", "stdio:" + self.access_log,
                                    f"""auth_param basic program {SQUID_BASIC_AUTH} {passwords}
auth_param basic children 1 startup=1 idle=1
acl login proxy_auth REQUIRED
http_access allow login
http_access deny all
""")
        return self._run([SQUID, "-N", "-n", self.shm_name, "-f", config])
