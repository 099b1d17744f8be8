[playlist]

File1=/home/u/a b.mp3
Title1=a b
Length1=0

file2=..\Música\c.mp3
File3=
Foo
NumberOfEntries=2
Version=2
