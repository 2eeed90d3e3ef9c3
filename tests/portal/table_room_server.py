"""The room server of the test portal's table rooms.

A room server (room_server.py: scripts by user id, records of every
package) that also answers what a table room asks of it: the net-speed
probe (type 130 with -1) comes back as 130 {user id, 0}, and a sit-down
request (type 11) seats the user there (type 13) unless the table is locked
and the password is not the table's: then it asks for the password (type
72 {table, seat}).
"""

import struct

from lumo_wire import Reader, Writer
from room_server import RoomServer

NET_SPEED = 130
SIT_DOWN = 11
USER_SEATED = 13
TABLE_PASSWORD = 72


class TableRoomServer(RoomServer):
    def __init__(self, state_dir, locked_tables=(), password=""):
        super().__init__(state_dir)
        self.locked_tables = set(locked_tables)
        self.password = password

    def answer(self, sock, user_id, data):
        super().answer(sock, user_id, data)
        try:
            self.answer_table(sock, user_id, Reader(data))
        except (ValueError, struct.error):
            pass  # a package cut short gets no answer

    def answer_table(self, sock, user_id, package):
        if package.kind == NET_SPEED and package.int() == -1:
            sock.sendall(Writer(NET_SPEED).int(user_id).int(0).package())
        elif package.kind == SIT_DOWN:
            table, seat, password, stake = package.short(), package.short(), package.string(), package.int()
            locked = table in self.locked_tables
            if locked and password != self.password:
                sock.sendall(Writer(TABLE_PASSWORD).short(table).short(seat).package())
            else:
                sock.sendall(Writer(USER_SEATED).int(user_id).short(table).short(seat).byte(int(locked))
                             .int(stake).byte(0).package())
