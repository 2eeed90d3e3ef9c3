#!/usr/bin/env python3
"""Writes settings files the way another program would: GB2312 bytes with
Chinese values, indented by hand, into the folder given."""
import os
import sys

PERSONAL = """<?xml version="1.0" encoding="gb2312"?>
<CONFIG>
  <TreeSetting>
    <ShowServer>2</ShowServer>
    <DbclkEnter>1</DbclkEnter>
    <NoShowFull>0</NoShowFull>
  </TreeSetting>
  <BASIC>
    <UserDefineBossKey>1649</UserDefineBossKey>
    <MicActiveType>1</MicActiveType>
    <UserDefineShowTopKey>628</UserDefineShowTopKey>
    <canwatch>0</canwatch>
    <caninvite>1</caninvite>
    <fontclr>16711680</fontclr>
    <fontsize>240</fontsize>
  </BASIC>
  <RecentGames>
    <Game> 中国象棋 </Game>
    <Game>斗地主</Game>
  </RecentGames>
  <FavourityGames>
    <Game>斗地主</Game>
    <Game>升级</Game>
  </FavourityGames>
  <LastRoom>
    <Game Name="中国象棋" Room="1203"/>
    <Game Name="升级" Room="77房间"/>
  </LastRoom>
</CONFIG>
"""

MACHINE = """<?xml version="1.0" encoding="gb2312"?>
<CONFIG>
  <AutoStart>0</AutoStart>
  <UseProxy>1</UseProxy>
  <ProxyType>2</ProxyType>
  <HttpProxyServerIp>代理服务器</HttpProxyServerIp>
  <HttpProxyServerPort>3128</HttpProxyServerPort>
  <HttpProxyUseSafety>1</HttpProxyUseSafety>
  <HttpProxyUserName>网管</HttpProxyUserName>
  <HttpProxyUserPwd>旧密码</HttpProxyUserPwd>
  <HttpProxyDomain>公司</HttpProxyDomain>
</CONFIG>
"""


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, text in (("PersonalSetting.xml", PERSONAL), ("MachineSetting.xml", MACHINE)):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(text.encode("gb2312"))


if __name__ == "__main__":
    main()
